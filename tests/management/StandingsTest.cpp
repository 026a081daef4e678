#include "management/Standings.h"

#include "console/Console.h"
#include "game/GameState.h"
#include "support/HeadlessBackend.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The row on which a rival's line stands: the player's line is always row 20.
int rowOfRival(int index)
{
    // Indexes 0 to 17 land on rows 2 to 19 and later ones skip the player's row: 17 gives 19, 18
    // gives 21 and 20 gives 23.
    return index < 18 ? index + 2 : index + 3;
}

} // namespace

TEST(Standings, RivalsInIndexOrderAndThePlayerOnRow20)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
    state.teamName = "Ltalli";
    state.points = 4;
    // Points that a sort would reorder: the order must stay that of the indexes.
    for (int index = 0; index < rivalCount; ++index)
        state.rivalPoints[index] = static_cast<float>((index * 7) % 11);
    // The formula would give this last rival 140 % 11 = 8. With 99 it has the most points, yet it
    // must still stand at the bottom, on row 23.
    state.rivalPoints[20] = 99;
    backend.pressKey(Key::other());
    EXPECT_EQ(standingsTable(console, state), Step::MainLoopPass);

    // The screen as the player sees it: each rival's name, filled with dots, beside its points.
    const std::string_view rows[] = {
        "     TALLIEN PISTEET",
        "Mäkelä TEAM................  0",
        "Erskilän Talli.............  7",
        "The Rockkers...............  3",
        "Lättäsen veljesten Talli...  10",
        "K-Talli....................  6",
        "Qwertylän Mestarit RY......  2",
        "Masters....................  9",
        "POWER Turbins..............  5",
        "HK:n Talli.................  1",
        "POWER FORMULA..............  8",
        "N.A.T.O. Special TEAM......  4",
        "Formula 1 Talli............  0",
        "Vazu Nummelan TEAM.........  7",
        "Muskelit Oy................  3",
        "VR:n Special Team..........  10",
        "Lärvilä Masters............  6",
        "Siivilä Team...............  2",
        "Routapuro's Special TEAM...  9",
        "Ltalli.....................  4",
        "Munamaakarit Oy............  5",
        "Tuurilaakson S.U.X. .......  1",
        "The Shitheads..............  99",
    };
    const Screen& screen = backend.screen();
    for (int row = 1; row <= static_cast<int>(std::size(rows)); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(screen.rowText(row), rows[row - 1]);
    }
    // The title is indented by five spaces, so column 6 holds its first letter.
    EXPECT_EQ(screen.cell(1, 6).foreground, Colour::LightGreen);
    for (int index = 0; index < rivalCount; ++index) {
        SCOPED_TRACE(index);
        const int row = rowOfRival(index);
        EXPECT_EQ(screen.cell(row, 1).foreground, Colour::LightBlue);
        EXPECT_EQ(screen.cell(row, 30).foreground, Colour::LightBlue);
    }
    // Three colours meet on the player's row: the six letters of the name fill columns 1 to 6, the
    // dots run on to 27, and the points field starts at 28. Both sides of each border are checked.
    EXPECT_EQ(screen.cell(20, 1).foreground, Colour::LightCyan);
    EXPECT_EQ(screen.cell(20, 6).foreground, Colour::LightCyan);
    EXPECT_EQ(screen.cell(20, 7).foreground, Colour::LightBlue);
    EXPECT_EQ(screen.cell(20, 27).foreground, Colour::LightBlue);
    EXPECT_EQ(screen.cell(20, 28).foreground, Colour::Yellow);
    EXPECT_EQ(screen.cell(20, 30).foreground, Colour::Yellow);
    EXPECT_EQ(screen.rowText(24), "");
    EXPECT_EQ(screen.rowText(25), "");
}

TEST(Standings, ThePlayersNameCoversTheDots)
{
    struct Case {
        std::string_view teamName;
        std::string_view row20;
    };
    // The name is laid over 27 dots: an empty name covers none, 26 characters leave one dot, 27
    // leave none, and a name of 30 loses its last three.
    const Case cases[] = {
        { "", "...........................  5" },
        { "Ltalli", "Ltalli.....................  5" },
        { "Korvalan Talli Oy", "Korvalan Talli Oy..........  5" },
        { "Routapuro's special team!!", "Routapuro's special team!!.  5" },
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZ0", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0  5" },
        // A longer name is cut where the points begin.
        { "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0  5" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.teamName);
        HeadlessBackend backend;
        Console console { backend };
        GameState state = newGameState();
        state.teamName = c.teamName;
        state.points = 5;
        backend.pressKey(Key::other());
        standingsTable(console, state);
        EXPECT_EQ(backend.screen().rowText(20), c.row20);
        // The rows above and below belong to indexes 17 and 18, and a long name must not spill
        // into them.
        EXPECT_EQ(backend.screen().rowText(19), "Routapuro's Special TEAM...  0");
        EXPECT_EQ(backend.screen().rowText(21), "Munamaakarit Oy............  0");
    }
}

TEST(Standings, NegativePointsKeepTheDigitsAligned)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
    state.teamName = "Talli Cool";
    state.points = -12;
    state.rivalPoints[0] = -3;
    state.rivalPoints[1] = 12;
    state.rivalPoints[18] = -150;
    backend.pressKey(Key::other());
    standingsTable(console, state);

    const Screen& screen = backend.screen();
    EXPECT_EQ(screen.rowText(2), "Mäkelä TEAM................ -3");
    EXPECT_EQ(screen.rowText(3), "Erskilän Talli.............  12");
    EXPECT_EQ(screen.rowText(20), "Talli Cool................. -12");
    EXPECT_EQ(screen.rowText(21), "Munamaakarit Oy............ -150");
    // The sign takes the column of the leading space; the first digit is always in column 30.
    struct Column {
        int row;
        char32_t sign;
        char32_t firstDigit;
    };
    // Row 3 is the positive case: 12 has a blank in column 29, while -3, -12 and -150 put their
    // minus there and grow to the right.
    for (const Column& c : { Column { 2, U'-', U'3' }, Column { 3, U' ', U'1' },
             Column { 20, U'-', U'1' }, Column { 21, U'-', U'1' } }) {
        EXPECT_EQ(screen.cell(c.row, 29).character, c.sign) << "row " << c.row;
        EXPECT_EQ(screen.cell(c.row, 30).character, c.firstDigit) << "row " << c.row;
    }
}

TEST(Standings, WaitsForAKeyAndGivesTheDayBack)
{
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
    state.day = 4;
    state.points = 7;
    state.rivalPoints[3] = 2;
    backend.pressKey(Key::other());
    EXPECT_EQ(standingsTable(console, state), Step::MainLoopPass);
    // The call must use up the queued key, because the last check relies on an empty queue.
    EXPECT_EQ(backend.keysLeft(), 0u);
    // The next pass adds the day again, so the menu shows the same day.
    EXPECT_EQ(state.day, 3);
    EXPECT_EQ(state.points, 7);
    EXPECT_EQ(state.rivalPoints[3], 2);

    // With no key left, the wait ends in InputClosed instead of hanging the test.
    EXPECT_THROW(standingsTable(console, state), InputClosed);
}
