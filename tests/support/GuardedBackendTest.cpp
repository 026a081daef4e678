#include "support/GuardedBackend.h"

#include "console/Console.h"

#include <gtest/gtest.h>

// The monkey relies on the guard to turn a hang into a failure, so it must see both kinds.
TEST(GuardedBackend, StopsAStepThatPollsForEverWithoutAKey)
{
    GuardedBackend backend;
    EXPECT_THROW(
        for (;;) {
            if (backend.takeKey())
                break;
        },
        GuardedBackend::Stuck);
}

TEST(GuardedBackend, StopsAStepThatEatsAnswersForEver)
{
    GuardedBackend backend;
    backend.setAnswerSource([] { return std::vector<Key> { Key::text(U'x') }; });
    Console console { backend };
    EXPECT_THROW(
        for (;;) {
            if (console.waitKey() == Key::enter())
                break;
        },
        GuardedBackend::Stuck);
    EXPECT_EQ(backend.keysTaken(), backend.answerLimitPerStep);

    // A new step may take answers again.
    backend.startStep();
    EXPECT_EQ(console.waitKey(), Key::text(U'x'));
}

// A yes/no question ignores every key but its two; long lines typed at it are few answers,
// however many keys they hold.
TEST(GuardedBackend, LetsAStepIgnoreLongLines)
{
    GuardedBackend backend;
    int answers = 0;
    backend.setAnswerSource([&answers] {
        answers += 1;
        std::vector<Key> line(answers < 4 ? 3000 : 1, Key::text(answers < 4 ? U'x' : U'k'));
        line.push_back(Key::enter());
        return line;
    });
    Console console { backend };
    while (!console.waitKey().is(U'k')) { }
    EXPECT_EQ(backend.keysTaken(), 3 * 3001 + 1);
}
