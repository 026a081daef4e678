#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"
#include "keptgame/KeptGame.h"

#include <functional>

// Runs one step and returns the next: the one place that knows every screen. `kept` is what the
// program start found of a game cut off before.
Step runStep(
    Step step, Console& console, GameState& state, Random& random, const KeptGame& kept = {});

// Runs the game from `first` until a step returns Quit. `afterStep`, if given, sees every step
// that has just run, with the state it left; with `next` the main-loop pass, that state is the
// one the pass starts from.
void runGame(Console& console, GameState& state, Random& random, Step first = Step::NewGame,
    const std::function<void(Step ran, Step next)>& afterStep = {}, const KeptGame& kept = {});
