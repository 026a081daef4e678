#include "season/NewGame.h"

Step newGame(Console&, GameState&, Random&)
{
    return Step::MainLoopPass; // placeholder
}
