#include "raceday/RaceRound.h"

Step raceRound(Console&, GameState&, Random&)
{
    return Step::MainLoopPass; // placeholder
}
