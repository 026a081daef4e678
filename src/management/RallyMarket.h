#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

// Buying drivers and cars until the empty answer; uses the day.
Step rallyMarket(Console& console, GameState& state);
