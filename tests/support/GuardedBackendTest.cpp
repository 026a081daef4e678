#include "support/GuardedBackend.h"

#include "console/Console.h"

#include <gtest/gtest.h>

// The monkey relies on the guard to turn a hang into a failure, so it must see both kinds.
TEST(GuardedBackend, StopsAStepThatPollsForEverWithoutAKey)
{
    GuardedBackend backend;
    Console console { backend };
    EXPECT_THROW(
        for (;;) {
            if (console.readKey())
                break;
        },
        GuardedBackend::Stuck);
}

TEST(GuardedBackend, StopsAStepThatEatsKeysForEver)
{
    GuardedBackend backend;
    backend.setKeySource([] { return std::optional<Key>(Key::text(U'x')); });
    Console console { backend };
    EXPECT_THROW(
        for (;;) {
            if (console.waitKey() == Key::enter())
                break;
        },
        GuardedBackend::Stuck);
    EXPECT_EQ(backend.keysTaken(), backend.keyLimitPerStep + 1);

    // A new step may take keys again.
    backend.startStep();
    EXPECT_EQ(console.waitKey(), Key::text(U'x'));
}
