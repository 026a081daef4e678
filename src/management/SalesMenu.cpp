#include "management/SalesMenu.h"

Step salesMenu(Console&, GameState&)
{
    return Step::MainLoopPass; // placeholder
}
