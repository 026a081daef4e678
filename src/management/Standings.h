#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

// The points of all teams in fixed order; gives the day back.
Step standingsTable(Console& console, GameState& state);
