#include "raceday/RivalResults.h"

Step rivalRoundResults(Console&, GameState&, Random&)
{
    return Step::MainLoopPass; // placeholder
}
