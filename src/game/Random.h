#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <random>

// The one source of chance in the game, behind an interface so that tests can script it.
class Random {
public:
    virtual ~Random() = default;
    // A whole number from 0 to count - 1, each equally likely; count is at least 1.
    virtual int draw(int count) = 0;
};

// random.draw(count) moved up by offset: a whole number from offset to offset + count - 1.
inline int randomDraw(Random& random, int count, int offset)
{
    return random.draw(count) + offset;
}

// One row of a list, each equally likely. The count is the list's own, so the draw follows
// the list when rows are added or taken away.
template <typename List> const auto& drawFrom(Random& random, const List& list)
{
    return list[static_cast<std::size_t>(random.draw(static_cast<int>(std::size(list))))];
}

// One output of the generator as a whole number from 0 to count - 1: its top 24 bits read as a
// fraction from 0 up to but not including 1, times count, rounded down. The fraction stays below
// 1 even for the largest output, so the result stays below count.
int scaledDraw(std::uint64_t generatorOutput, int count);

// A uniform generator seeded once: from the clock, so that every run plays differently, or
// from a given seed, so that a game can be played again exactly.
class ClockRandom : public Random {
public:
    ClockRandom();
    explicit ClockRandom(std::uint64_t seed)
        : engine(seed)
    {
    }
    int draw(int count) override;

private:
    std::mt19937_64 engine;
};
