#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

// The notice of dismissal; the exit screen follows.
Step dismissal(Console& console, const GameState& state);
