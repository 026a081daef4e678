#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

// One line under the result and a point for each rival of one drawn group.
Step rivalRoundResults(Console& console, GameState& state, Random& random);
