#include "management/RallyMarket.h"

Step rallyMarket(Console&, GameState&)
{
    return Step::MainLoopPass; // placeholder
}
