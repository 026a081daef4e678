#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Step.h"

// The points of all teams in fixed order until a key; gives the day back.
Step standingsTable(Console& console, GameState& state);
