#include "console/Console.h"
#include "game/GameState.h"
#include "management/RallyMarket.h"
#include "management/SalesMenu.h"
#include "management/Standings.h"
#include "support/LayoutCheck.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The longest names the screens are given: a manager's name of the full 20 characters, the
// longest team a player can choose.
GameState stateWithLongestNames()
{
    GameState state = newGameState();
    state.managerName = "Maximilian Kurvinen-";
    state.teamName = "Korvalan Talli Oy";
    return state;
}

// Runs a menu screen until it leaves, as the step loop would: each answer but the empty one
// draws the screen again.
void playUntilLeft(Step (*screen)(Console&, GameState&), Step again, Console& console,
    GameState& state, RecordingBackend& backend)
{
    // This goes in behind the answers the caller has already queued, so it is the one that ends
    // the loop below.
    backend.typeLine("");
    while (screen(console, state) == again) { }
}

// An answer to the market, and whether it buys something that is then said and waits for a key.
struct Answer {
    std::string_view typed;
    // Must match what the screen does: an offer that is bought with a message needs a key queued
    // after its line, while a refused or unknown answer must not have one, or the input falls out
    // of step with the screen.
    bool said = false;
};

// Plays the market with these answers, then leaves it.
void playMarket(GameState state, const std::vector<Answer>& answers, Console& console,
    RecordingBackend& backend)
{
    for (const Answer& answer : answers) {
        backend.typeLine(answer.typed);
        if (answer.said)
            backend.pressKeys(" ");
    }
    playUntilLeft(rallyMarket, Step::RallyMarket, console, state, backend);
}

// Unlike the market, the sales menu says nothing after a sale, so lines are all it needs.
void playSales(GameState state, const std::vector<std::string>& answers, Console& console,
    RecordingBackend& backend)
{
    for (const std::string& answer : answers)
        backend.typeLine(answer);
    playUntilLeft(salesMenu, Step::SalesMenu, console, state, backend);
}

} // namespace

// Every management screen drawn in Finnish and in English, each branch of its answers, keeps one
// layout: each row where it was, in its colours, its fields apart, the prompt where it was.
TEST(ManagementInEnglish, KeepsEveryScreensLayout)
{
    const LayoutCase cases[] = {
        { "market with money for everything, each offer bought in turn and its message",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                // The offers cost 765000 together, so the balance never falls below the dearest
                // one and each redraw still lists them all.
                state.money = 1e7f;
                playMarket(state,
                    { { "2", true }, { "3", true }, { "4", true }, { "5", true }, { "6", true },
                        { "8", true }, { "9", true } },
                    console, backend);
            } },
        { "market that lists some offers, answers it does not know and one it cannot afford",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                // One mark short of offer 2, which is refused. Offer 3 is then bought for 50000,
                // and the last draw has 49999 to list by.
                state.money = 99999;
                playMarket(
                    state, { { "1" }, { "7" }, { "x" }, { "2" }, { "3", true } }, console, backend);
            } },
        { "market with too little money, the free driver taken below zero, 5 refused",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                // Offer 9 costs nothing, so it can be taken in debt and leaves this balance, with
                // its half mark, as it is.
                state.money = -499999.5f;
                playMarket(state, { { "5" }, { "9", true } }, console, backend);
            } },
        { "market bought empty, both offers bought, one refused, an unknown answer",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.invoicesReceived = 24;
                // Exactly the price of both offers, 120000 and 100. The first two answers bring it
                // to 0, so the second try at the car is refused, and 9 is no offer in this market.
                state.money = 120100;
                playMarket(state, { { "2" }, { "1" }, { "2" }, { "9" } }, console, backend);
            } },
        { "market bought empty with a negative balance",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.invoicesReceived = 47;
                state.money = -1234567;
                playMarket(state, {}, console, backend);
            } },
        { "sales menu with everything to sell, each sold, the agents hired",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                // Just enough for the agents, so the second 1 meets them already hired. Answers 2
                // to 5 then sell the letters, the slips, the driver and the car, and 6 matches no
                // entry.
                state.money = 10000;
                state.fanLetters = 123;
                state.invoiceSlips = 47;
                state.drivers = 1;
                state.cars = 1;
                playSales(state, { "1", "1", "2", "3", "4", "5", "6" }, console, backend);
            } },
        { "sales menu with nothing to sell, agents refused for money, a huge balance",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                // One mark below the price of the agents. The letters and slips are left at the
                // zero a new game starts with.
                state.money = 9999;
                state.drivers = 0;
                state.cars = 0;
                playSales(state, { "1", "2", "3", "4", "5" }, console, backend);
            } },
        { "sales menu, agents hired and a balance far below zero",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.sabotageAgents = 1;
                state.money = -499999.5f;
                playSales(state, { "1" }, console, backend);
            } },
        { "standings with the longest team and points of every width",
            [](Console& console, RecordingBackend& backend) {
                GameState state = stateWithLongestNames();
                state.points = -32768;
                // Even rivals get large negative points and odd ones small positive points, often
                // with a fraction: rival 1 has 2.5, rival 2 has -2000000 and rival 3 has 7.5.
                for (int rival = 0; rival < rivalCount; ++rival)
                    state.rivalPoints[rival] = rival % 2 == 0 ? -1e6f * rival : 2.5f * rival;
                // Queued ahead of the call, since the table runs to its end before this play gets
                // control back.
                backend.pressKeys(" ");
                standingsTable(console, state);
            } },
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty list means that no row differed. Comparing with one, rather than testing for
        // emptiness, prints the differences when the case fails.
        EXPECT_EQ(layoutDifferencesInEnglish(c.play), std::vector<std::string> {});
    }
}
