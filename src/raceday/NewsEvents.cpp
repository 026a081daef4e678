#include "raceday/NewsEvents.h"

Step runNewsEvent(Console&, GameState&, Random&)
{
    return Step::MainLoopPass; // placeholder
}
