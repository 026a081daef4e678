#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

// The closing picture and screen; the program then ends.
Step exitScreen(Console& console);
