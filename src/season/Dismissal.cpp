#include "season/Dismissal.h"

Step dismissal(Console&, GameState&)
{
    return Step::MainLoopPass; // placeholder
}
