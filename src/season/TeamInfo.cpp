#include "season/TeamInfo.h"

Step teamInfo(Console&, GameState&)
{
    return Step::MainLoopPass; // placeholder
}
