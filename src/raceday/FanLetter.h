#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

// Counts a fan letter, draws it over the bottom rows and waits for a key.
Step receiveFanLetter(Console& console, GameState& state, Random& random);
