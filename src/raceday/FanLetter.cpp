#include "raceday/FanLetter.h"

Step receiveFanLetter(Console&, GameState&, Random&)
{
    return Step::MainLoopPass; // placeholder
}
