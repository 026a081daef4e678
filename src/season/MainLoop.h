#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

// One pass of the main loop: day, dismissal test, status header, invoice test, menu, answer.
Step mainLoopPass(Console& console, GameState& state, Random& random);

// Waits for any key, then the next pass; draws nothing and leaves the day alone.
Step waitKeyReturn(Console& console);
