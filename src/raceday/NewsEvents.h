#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

// Draws one of the 70 news slots and acts on it.
Step runNewsEvent(Console& console, GameState& state, Random& random);
