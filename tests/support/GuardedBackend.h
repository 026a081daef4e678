#pragma once

#include "console/HeadlessBackend.h"

#include <stdexcept>
#include <string>

// A headless backend that stops a game which no longer makes progress: a step that takes
// more keys than any screen needs, or that keeps polling and presenting without a key ever
// being taken. It throws Stuck, which no screen catches, so the step unwinds like at a hang-up.
class GuardedBackend : public HeadlessBackend {
public:
    struct Stuck : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // Keys one step may take; a longer step is taken for one that eats input for ever.
    long keyLimitPerStep = 5000;
    // Backend calls in a row without a key taken; more is a loop that can never end.
    long idleLimit = 100000;

    void startStep() { keysThisStep = 0; }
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
        if (++keysThisStep > keyLimitPerStep)
            throw Stuck("one step took more than " + std::to_string(keyLimitPerStep) + " keys");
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

    long taken = 0;
    long keysThisStep = 0;
    long idleCalls = 0;
};
