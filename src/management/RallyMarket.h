#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Step.h"

// Draws the market and handles one answer: a purchase, or nothing, leads back to the market;
// the empty answer leaves it, and the visit uses the day.
Step rallyMarket(Console& console, GameState& state);
