#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Step.h"

// Draws the menu and handles one answer: a sale, the agents, or nothing, leads back to the
// menu; the empty answer leaves it, and the visit uses the day.
Step salesMenu(Console& console, GameState& state);
