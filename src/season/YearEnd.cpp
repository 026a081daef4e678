#include "season/YearEnd.h"

Step yearEnd(Console&, GameState&, Random&)
{
    return Step::MainLoopPass; // placeholder
}
