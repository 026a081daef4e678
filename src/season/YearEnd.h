#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

// The four year-end screens, the prizes and the new year.
Step yearEnd(Console& console, GameState& state, Random& random);
