#include "raceday/RivalResults.h"

#include "raceday/StateDifference.h"
#include "support/HeadlessBackend.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>

TEST(RivalResults, OneDrawnGroupScoresAPointEach)
{
    // Both ends belong to the group. The four ranges meet without a gap or an overlap: 8 + 5 + 5 +
    // 3 rivals make the 21 indices 0 to 20.
    struct Case {
        int group;
        int first;
        int last;
    };
    const Case cases[] = { { 0, 0, 7 }, { 1, 8, 12 }, { 2, 13, 17 }, { 3, 18, 20 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        HeadlessBackend backend;
        Console console { backend };
        GameState state = newGameState();
        for (std::size_t i = 0; i < state.rivalPoints.size(); ++i)
            state.rivalPoints[i] = static_cast<float>(i) - 5;
        GameState expected = state;
        for (int rival = c.first; rival <= c.last; ++rival)
            expected.rivalPoints[static_cast<std::size_t>(rival)] += 1;
        // Where the race round leaves the screen.
        console.setColour(Colour::LightCyan);
        console.locate(9, 1);
        ScriptedRandom random { c.group };

        EXPECT_EQ(rivalRoundResults(console, state, random), Step::NewsEvent);

        // One draw among four possibilities, and no second one.
        EXPECT_EQ(random.counts(), std::vector<int> { 4 });
        EXPECT_EQ(differingFields(state, expected), NoFields {});
        const Screen& screen = console.screen();
        EXPECT_EQ(screen.rowText(9), "Muutkin tallit ajoivat ajonsa ja saivat pisteitä.");
        EXPECT_EQ(screen.cell(9, 1).foreground, Colour::LightCyan);
        EXPECT_EQ(console.foreground(), Colour::LightCyan);
        EXPECT_EQ(screen.cursorRow, 10);
        EXPECT_EQ(screen.cursorColumn, 1);
    }
}
