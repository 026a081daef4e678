#include "season/MainLoop.h"

Step mainLoopPass(Console&, GameState&, Random&)
{
    return Step::MainLoopPass; // placeholder
}

Step waitKeyReturn(Console&)
{
    return Step::MainLoopPass; // placeholder
}
