/*
 * Sorts each finished step and its successor into the three callbacks, which are called unchecked,
 * so an empty one would throw.
 */
#include "app/KeptGameSteps.h"

#include <utility>

std::function<void(Step ran, Step next)> keptGameAfterStep(KeptGameSteps steps)
{
    return [steps = std::move(steps)](Step ran, Step next) {
        if (ran == Step::KeptGameOffer)
            steps.offered();
        if (next == Step::MainLoopPass)
            steps.passStarts();
        else if (next == Step::Dismissal || next == Step::ExitScreen)
            steps.gameOver();
    };
}
