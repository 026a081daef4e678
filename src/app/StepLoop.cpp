/*
 * Drives the game as a chain of steps: each screen's function returns the step to run after it,
 * and the loop feeds that back into the switch until Quit comes. The screens share one GameState
 * and one Random by reference, so each step starts from what the one before left there.
 */
#include "app/StepLoop.h"

#include "management/RallyMarket.h"
#include "management/SalesMenu.h"
#include "management/Standings.h"
#include "raceday/FanLetter.h"
#include "raceday/NewsEvents.h"
#include "raceday/RaceRound.h"
#include "raceday/RivalResults.h"
#include "season/Dismissal.h"
#include "season/ExitScreen.h"
#include "season/MainLoop.h"
#include "season/NewGame.h"
#include "season/TeamInfo.h"
#include "season/WeeklyInvoice.h"
#include "season/YearEnd.h"

Step runStep(Step step, Console& console, GameState& state, Random& random, const KeptGame& kept)
{
    // One line per step, so the whole game reads at a glance.
    // clang-format off
    switch (step) {
    // The kept game goes to this step and the next one only; later steps work from the state
    // alone.
    case Step::NewGame: return newGame(console, kept);
    case Step::KeptGameOffer: return offerKeptGame(console, state, kept);
    case Step::NewManager: return newManager(console, state, random);
    case Step::MainLoopPass: return mainLoopPass(console, state, random);
    case Step::WaitKeyReturn: return waitKeyReturn(console);
    case Step::TeamInfo: return teamInfo(console, state);
    case Step::WeeklyInvoice: return weeklyInvoice(console, state, random);
    case Step::YearEnd: return yearEnd(console, state, random);
    case Step::Dismissal: return dismissal(console, state);
    case Step::ExitScreen: return exitScreen(console);
    case Step::RaceRound: return raceRound(console, state, random);
    case Step::RivalResults: return rivalRoundResults(console, state, random);
    case Step::NewsEvent: return runNewsEvent(console, state, random);
    case Step::FanLetter: return receiveFanLetter(console, state, random);
    case Step::RallyMarket: return rallyMarket(console, state);
    case Step::SalesMenu: return salesMenu(console, state);
    case Step::Standings: return standingsTable(console, state);
    case Step::Quit: return Step::Quit;
    }
    // clang-format on
    return Step::Quit;
}

void runGame(Console& console, GameState& state, Random& random, Step first,
    const std::function<void(Step ran, Step next)>& afterStep, const KeptGame& kept)
{
    // With Quit as the first step nothing runs, and the callback is never called.
    for (Step step = first; step != Step::Quit;) {
        const Step next = runStep(step, console, state, random, kept);
        // The last step is reported too, with Quit as its next. A step that throws, as when the
        // input closes, leaves the loop without being reported.
        if (afterStep)
            afterStep(step, next);
        step = next;
    }
}
