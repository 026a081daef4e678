#include "season/WeeklyInvoice.h"

Step weeklyInvoice(Console&, GameState&, Random&)
{
    return Step::MainLoopPass; // placeholder
}
