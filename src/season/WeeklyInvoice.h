#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

// The invoice of every seventh pass; after the 48th of a year the year end follows.
Step weeklyInvoice(Console& console, GameState& state, Random& random);
