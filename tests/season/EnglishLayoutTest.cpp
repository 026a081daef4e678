#include "season/Dismissal.h"
#include "season/ExitScreen.h"
#include "season/MainLoop.h"
#include "season/NewGame.h"
#include "season/SeasonTesting.h"
#include "season/WeeklyInvoice.h"
#include "support/LayoutCheck.h"
#include "support/ScriptedRandom.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The longest texts the screens are given: a manager's name of the full 20 characters, the
// longest team a player can choose.
const std::string longestManager = "Maximilian Kurvinen-";
const std::string longestTeam = "Korvalan Talli Oy";

GameState stateWithLongestNames()
{
    GameState state = newGameState();
    state.managerName = longestManager;
    state.teamName = longestTeam;
    state.teamListName = longestTeam;
    return state;
}

struct Case {
    std::string_view name;
    std::function<void(Console&, RecordingBackend&)> play;
};

} // namespace

// Every season screen drawn in Finnish and in English, with the texts that stretch it most,
// keeps one layout: each row where it was, in its colours, its fields apart.
TEST(SeasonInEnglish, KeepsEveryScreensLayout)
{
    const Case cases[] = {
        { "opening, pictures and credits",
            [](Console& console, RecordingBackend& backend) {
                backend.pressKeys(" ");
                newGame(console, KeptGame {});
            } },
        { "name prompts at both ends of their room, team and difficulty asked twice, newspaper",
            [](Console& console, RecordingBackend& backend) {
                // The credits stand behind the prompts.
                backend.pressKeys(" ");
                newGame(console, KeptGame {});
                backend.typeLine("");
                backend.typeLine(longestManager);
                backend.typeLine("5");
                backend.typeLine("2");
                backend.typeLine("7");
                backend.typeLine("3");
                backend.pressKeys(" ");
                ScriptedRandom random { 19, 39, 0, 0 };
                GameState state;
                newManager(console, state, random);
            } },
        { "main menu, the biggest numbers, the longest rival",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.money = -499999.5f;
                state.day = 5;
                state.year = 2025;
                state.experience = 1e9f;
                state.enthusiasm = -123456;
                state.points = -32768;
                state.teamStrength = 1234567;
                backend.typeLine("1");
                ScriptedRandom random { 3 }; // Lättäsen veljesten Talli
                mainLoopPass(console, state, random);
            } },
        { "an answer the menu does not know, which leaves it standing",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                backend.typeLine("3");
                backend.pressKeys(" ");
                ScriptedRandom random { 0 };
                if (mainLoopPass(console, state, random) == Step::WaitKeyReturn)
                    waitKeyReturn(console);
            } },
        { "weekly invoice, the longest sender and the player's own team signing",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.day = 7;
                state.invoicesReceived = 47;
                state.drivers = 12345;
                state.cars = 1e8f;
                backend.pressKeys(" ");
                ScriptedRandom random { 27, 19, 4 };
                weeklyInvoice(console, state, random);
            } },
        { "weekly invoice of a new game",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.day = 7;
                backend.pressKeys(" ");
                ScriptedRandom random { 0, 0, 0 };
                weeklyInvoice(console, state, random);
            } },
        { "notice of dismissal",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.day = 6;
                state.year = 2031;
                state.money = -1e7f;
                backend.pressKeys(" ");
                dismissal(console, state);
            } },
        { "exit screen, and the screen it leaves standing",
            [](Console& console, RecordingBackend&) {
                exitScreen(console);
                console.waitKey(); // Shows the screen the program ends with.
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(layoutDifferencesInEnglish(c.play), std::vector<std::string> {});
    }
}
