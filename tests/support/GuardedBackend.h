#pragma once

#include "support/HeadlessBackend.h"

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A headless backend that stops a game which no longer makes progress: a step that takes
// more answers than any screen needs, or that keeps polling and presenting without a key ever
// being taken. It throws Stuck, which no screen catches, so the step unwinds like at a hang-up.
class GuardedBackend : public HeadlessBackend {
public:
    struct Stuck : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Answers one step may take; a longer step is taken for one that eats input for ever. An
    // answer is what the player types in one go, a key or a whole line, so that a screen which
    // rightly ignores keys (a yes/no question and a long line typed at it) is not taken for one.
    long answerLimitPerStep = 5000;
    // Backend calls in a row without a key taken; more is a loop that can never end.
    long idleLimit = 100000;

    // Asked for the player's next answer whenever the keys run out; an empty answer ends the
    // input. Keys pressed by pressKeys come first and are not counted as answers.
    void setAnswerSource(std::function<std::vector<Key>()> source)
    {
        setKeySource([this, source = std::move(source)]() -> std::optional<Key> {
            if (answer.empty()) {
                const std::vector<Key> next = source();
                if (next.empty())
                    return std::nullopt;
                if (++answersThisStep > answerLimitPerStep)
                    throw Stuck("one step took more than " + std::to_string(answerLimitPerStep)
                        + " answers");
                answer.assign(next.begin(), next.end());
            }
            const Key key = answer.front();
            answer.pop_front();
            return key;
        });
    }

    void startStep() { answersThisStep = 0; }
    long keysTaken() const { return taken; }

    std::optional<Key> takeKey() override
    {
        std::optional<Key> key = HeadlessBackend::takeKey();
        if (!key) {
            idle();
            return key;
        }
        idleCalls = 0;
        ++taken;
        return key;
    }

    bool waitForKey(std::optional<std::chrono::milliseconds> timeout) override
    {
        idle();
        return HeadlessBackend::waitForKey(timeout);
    }

    void present(const Screen& screen) override
    {
        idle();
        HeadlessBackend::present(screen);
    }

private:
    void idle()
    {
        if (++idleCalls > idleLimit)
            throw Stuck(std::to_string(idleLimit) + " waits and reads in a row took no key");
    }

    std::deque<Key> answer;
    long taken = 0;
    long answersThisStep = 0;
    long idleCalls = 0;
};
