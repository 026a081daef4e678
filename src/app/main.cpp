#include "app/ProgramPaths.h"
#include "app/StepLoop.h"
#include "console/TerminalBackend.h"
#include "game/Random.h"

#include <cstdio>
#include <unistd.h>

int main()
{
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fputs("kurvimestari: needs a terminal (standard input and output)\n", stderr);
        return 1;
    }
    TerminalBackend terminal;
    Console console { terminal };
    console.setPictureLocation(locatePictures(executableFolder()));
    GameState state;
    ClockRandom random;
    try {
        runGame(console, state, random);
    } catch (const InputClosed& closed) {
        return closed.exitStatus;
    }
    return 0;
}
