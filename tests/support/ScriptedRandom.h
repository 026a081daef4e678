#pragma once

#include "game/Random.h"

#include <deque>
#include <gtest/gtest.h>
#include <initializer_list>

// Hands out the draws a test lists, in order, and fails the test if a draw is out of range for
// its count or if more draws are asked for than were listed.
class ScriptedRandom : public Random {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> draws)
        : draws(draws)
    {
    }

    void add(std::initializer_list<int> more) { draws.insert(draws.end(), more); }
    std::size_t left() const { return draws.size(); }
    // The counts asked for, in order, so a test can check which draws a screen made.
    const std::vector<int>& counts() const { return asked; }

    int draw(int count) override
    {
        asked.push_back(count);
        if (draws.empty()) {
            ADD_FAILURE() << "a draw of count " << count << " was not scripted";
            return 0;
        }
        const int value = draws.front();
        draws.pop_front();
        EXPECT_GE(value, 0) << "scripted draw below 0";
        EXPECT_LT(value, count) << "scripted draw " << value << " out of range for count " << count;
        return value;
    }

private:
    std::deque<int> draws;
    std::vector<int> asked;
};
