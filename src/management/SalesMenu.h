#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

// Selling possessions and hiring the sabotage agents until the empty answer; uses the day.
Step salesMenu(Console& console, GameState& state);
