#include "app/StepLoop.h"
#include "support/HeadlessBackend.h"

#include <gtest/gtest.h>

static_assert(std::tuple_size_v<decltype(GameState::rivalPoints)> == 21);

TEST(RaceDay, ThousandsOfDaysKeepTheStateInBounds)
{
    HeadlessBackend backend;
    Console console { backend };
    ClockRandom random(20261223);
    // Every wait gets an answer; some of them are keys that the K/E questions must ignore.
    const std::vector<Key> answers = { Key::text(U'k'), Key::text(U'K'), Key::enter(),
        Key::text(U'e'), Key::other(), Key::text(U' ') };
    std::size_t answered = 0;
    backend.setKeySource(
        [&]() -> std::optional<Key> { return answers[answered++ % answers.size()]; });

    GameState state = newGameState();
    state.teamName = "Talli Cool";
    int refused = 0;
    for (int raceDay = 0; raceDay < 5000; ++raceDay) {
        SCOPED_TRACE("race day " + std::to_string(raceDay));
        // What the main menu does before the answer "2".
        state.day = static_cast<float>(1 + raceDay % 6);
        state.winChance = state.experience + state.teamStrength + 1;
        state.nextOpponent = static_cast<float>(random.draw(rivalCount));
        // Now and then the market replaces what the news took away, so that some days are
        // refused and others driven.
        if (raceDay % 50 == 0) {
            state.drivers = 1;
            state.cars = 1;
        }
        const float dayBefore = state.day;
        const float racesBefore = state.races;
        const float opponent = state.nextOpponent;

        Step step = Step::RaceRound;
        for (int steps = 0; step != Step::MainLoopPass; ++steps) {
            ASSERT_LT(steps, 200) << "the race day does not end";
            step = runStep(step, console, state, random);
        }

        const bool driven = state.races == racesBefore + 1;
        refused += driven ? 0 : 1;
        ASSERT_EQ(state.day, driven ? dayBefore : dayBefore - 1);
        ASSERT_GE(state.day, 0);
        ASSERT_LE(state.day, 7);
        // The day meets the rival the menu showed; drawing the next one is the menu's.
        ASSERT_EQ(state.nextOpponent, opponent);
        ASSERT_GE(state.drivers, 0);
        ASSERT_GE(state.cars, 0);
        const Screen& screen = console.screen();
        ASSERT_GE(screen.cursorRow, 1);
        ASSERT_LE(screen.cursorRow, screenRows);
        ASSERT_GE(screen.cursorColumn, 1);
        ASSERT_LE(screen.cursorColumn, screenColumns);
    }
    // The run went every way a race day can go.
    EXPECT_GT(refused, 500);
    EXPECT_GT(state.races, 1000);
    EXPECT_GT(state.fanLetters, 100);
    EXPECT_GT(state.accidents, 0);
    EXPECT_EQ(state.teamName, "Pertsan Talli Oy");
}
