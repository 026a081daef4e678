#pragma once

#include "pcxview/Pcx.h"

#include <chrono>
#include <string>
#include <termios.h>

// Holds the terminal for the picture: raw keys, no echo, the alternate screen and a hidden
// cursor. The destructor clears what was drawn and gives the terminal back as it was found, on
// every way out.
class TerminalHold {
public:
    TerminalHold();
    ~TerminalHold();
    TerminalHold(const TerminalHold&) = delete;
    TerminalHold& operator=(const TerminalHold&) = delete;

    bool held() const { return taken; }

private:
    termios saved {};
    bool taken = false;
};

// Draws the picture scaled to the terminal, keeping its shape, centred: in kitty, iTerm or sixel
// graphics where the terminal's name and environment tell it has them, else in coloured symbols.
void drawPicture(const Picture& picture);

// How the wait ended.
enum class WaitEnd { TimeOut, Key, Signal, Closed };

// Waits for the time or a key on standard input, which it reads away. A resize redraws the
// picture; a signal that ends programs ends the wait.
WaitEnd waitForKeyOrTime(std::chrono::seconds time, const Picture& picture);

// Sets the handlers the wait answers to.
void installSignalHandlers();
