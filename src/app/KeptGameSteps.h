#pragma once

#include "game/Step.h"

#include <functional>

// What the game's steps mean for the copy kept against a cut-off, whoever keeps it (files for
// the terminal, the page's storage in a browser).
struct KeptGameSteps {
    // The kept game found at the start has been offered: it goes, whatever the answer.
    std::function<void()> offered;
    // A main-loop pass starts from the state as it stands now, which is what a cut-off keeps.
    std::function<void()> passStarts;
    // The game is over (dismissed, or quit through the closing screen): nothing to go on with.
    std::function<void()> gameOver;
};

// The `afterStep` for runGame that tells `steps` of each of these as it happens.
std::function<void(Step ran, Step next)> keptGameAfterStep(KeptGameSteps steps);
