#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"
#include "keptgame/KeptGame.h"

// From the program start to the credits, which stay on the screen. Tells why a kept game
// cannot be used below them, if it cannot; returns the offer of a kept game if there is one,
// or else the new manager's questions.
Step newGame(Console& console, const KeptGame& kept);

// Asks over the credits whether to go on with the kept game (k or e). k takes the kept game
// and returns its main-loop pass; e returns the new manager's questions.
Step offerKeptGame(Console& console, GameState& state, const KeptGame& kept);

// The name prompt over the credits, the team, the difficulty and the January newspaper;
// returns the first main-loop pass.
Step newManager(Console& console, GameState& state, Random& random);
