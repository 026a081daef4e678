#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

// From the program start to the January newspaper; returns the first main-loop pass.
Step newGame(Console& console, GameState& state, Random& random);
