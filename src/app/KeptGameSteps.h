#pragma once

#include "game/Step.h"
#include "hall/HallOfFame.h"

#include <functional>
#include <string>

// What the game's steps mean for the copy kept against a cut-off and for the hall of fame,
// whoever keeps them (files for the terminal, the page's storage in a browser).
struct KeptGameSteps {
    // The kept game found at the start has been offered, and the player chose to go on with it
    // or not.
    std::function<void(bool goesOn)> offered;
    // A main-loop pass starts from the state as it stands now, which is what a cut-off keeps.
    std::function<void()> passStarts;
    // The game is over (dismissed, or quit through the closing screen): nothing to go on with.
    std::function<void()> gameOver;
    // The game has ended, once, as it ended, with the state it ended with: its entry for the
    // hall of fame is due. A game cut off or left with Ctrl-C never ends.
    std::function<void(Ending)> ended;
};

// The `afterStep` for runGame that tells `steps` of each of these as it happens.
std::function<void(Step ran, Step next)> keptGameAfterStep(KeptGameSteps steps);

// Today's date on this machine, YYYY-MM-DD, as the hall of fame records it.
std::string todaysDate();
