#include "season/TeamInfo.h"

#include "season/MainLoop.h"
#include "season/SeasonTesting.h"
#include "support/HeadlessBackend.h"
#include "support/LayoutCheck.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>
#include <string>

struct TeamInfoTest : ::testing::Test {
    HeadlessBackend backend;
    Console console { backend };
    GameState state = newGameState();
};

TEST_F(TeamInfoTest, ShowsEveryCounterAndGivesTheDayBack)
{
    state.teamName = "Korvalan Talli Oy";
    state.managerName = "Testaaja";
    state.raceWins = 3;
    state.teamStrength = 11.5f;
    state.winChance = 21;
    state.accidents = 1;
    state.drivers = 2;
    state.races = 7;
    state.invoicesReceived = 12;
    state.experience = 15;
    state.enthusiasm = -4;
    state.points = -3;
    state.fanLetters = 5;
    state.day = 4;
    backend.pressKeys(" ");
    EXPECT_EQ(teamInfo(console, state), Step::MainLoopPass);
    EXPECT_EQ(state.day, 3);
    EXPECT_EQ(backend.keysLeft(), 0u);

    const std::vector<ShownRow> rows = {
        { 2, "        TALLIN TIEDOT", Colour::LightGreen },
        { 4, " Ajoihin liittyvää:", Colour::LightCyan },
        { 5, "  KISA VOITTOJA..... 3", Colour::LightBlue },
        { 6, "  TALLIN VOIMA...... 11.5", Colour::LightBlue },
        { 7, "  MAHDOL. VOITTOON.. 21 %", Colour::LightBlue },
        { 8, "  TAPATURMIA........ 1", Colour::LightBlue },
        { 9, "  KUSKEJA PALKATTU.. 2", Colour::LightBlue },
        { 10, "  RALLIAUTOJA....... 1", Colour::LightBlue },
        { 11, "  KILPAILUJA........ 7", Colour::LightBlue },
        { 12, " Muita tietoja:", Colour::LightCyan },
        { 13, "  LASKUJA TULLUT.... 12", Colour::LightCyan },
        { 14, "  KOKEMUS........... 15", Colour::LightCyan },
        { 15, "  INNOSTUS..........-4", Colour::LightCyan },
        { 16, "  PISTEITÄ..........-3", Colour::LightCyan },
        { 17, "  FANIKIRJEITÄ...... 5", Colour::LightCyan },
        { 18, "  TALLIN NIMI....... Korvalan Talli Oy", Colour::LightCyan },
        { 19, "  MANAGERIN NIMI.... Testaaja", Colour::LightCyan },
    };
    const Screen& screen = backend.screen();
    expectRows(screen, rows, 3);
    for (int row : { 1, 3, 20 })
        EXPECT_EQ(screen.rowText(row), "") << "row " << row;
}

TEST_F(TeamInfoTest, LookingFromTheMenuCostsNoDayAndShowsThisPassWinChance)
{
    state.day = 4;
    state.experience = 15;
    state.teamStrength = 11;
    ScriptedRandom random { 0 };
    backend.typeLine("1");
    backend.pressKeys(" ");
    ASSERT_EQ(mainLoopPass(console, state, random), Step::TeamInfo);
    EXPECT_EQ(teamInfo(console, state), Step::MainLoopPass);
    EXPECT_EQ(state.day, 4);
    // The first test shows that the screen prints the stored chance, so 27 is what the pass worked
    // out.
    EXPECT_EQ(backend.screen().rowText(7), "  MAHDOL. VOITTOON.. 27 %");
}

TEST_F(TeamInfoTest, KeepsItsLayoutInEnglish)
{
    state.teamName = "Korvalan Talli Oy";
    state.managerName = "Testaaja";
    const std::vector<std::string> differences
        = layoutDifferencesInEnglish([&](Console& console, RecordingBackend& backend) {
              backend.pressKeys(" ");
              // The play runs once in Finnish and once in English, and teamInfo changes the day,
              // so each run needs its own copy.
              GameState shown = state;
              teamInfo(console, shown);
          });
    EXPECT_EQ(differences, std::vector<std::string> {});
}
