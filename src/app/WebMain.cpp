#include "app/StepLoop.h"
#include "console/BrowserBackend.h"
#include "game/Random.h"

// The game in a browser page: the same screens on the page's 80x25 grid. The pictures are
// packed into the program's own file system under /pictures.
int main()
{
    BrowserBackend page;
    Console console { page };
    GameState state;
    ClockRandom random;
    try {
        runGame(console, state, random);
    } catch (const InputClosed&) {
        // The page never closes its input; should it, the game simply ends as on a quit.
    }
    page.finish(console.screen());
    return 0;
}
