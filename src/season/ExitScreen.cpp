#include "season/ExitScreen.h"

Step exitScreen(Console&)
{
    return Step::Quit; // placeholder
}
