#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

// One race round against nextOpponent, or a refusal without a driver or a car.
Step raceRound(Console& console, GameState& state, Random& random);
