#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

// All counters of the team on one page; gives the day back.
Step teamInfo(Console& console, GameState& state);
