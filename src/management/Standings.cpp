#include "management/Standings.h"

Step standingsTable(Console&, GameState&)
{
    return Step::MainLoopPass; // placeholder
}
