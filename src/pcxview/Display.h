#pragma once

#include "base/Pcx.h"
#include "pcxview/Graphics.h"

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
    // Gives the terminal back for a while, as the destructor does, and takes it again.
    void release();
    void retake();

private:
    termios saved {};
    termios raw {};
    bool taken = false;
};

// Asks the terminal what it draws and reads its answers away, waiting a short moment at most.
// A key pressed meanwhile is read away too, and told in `keyPressed`.
TerminalAnswers askTerminal(bool& keyPressed);

struct Drawing {
    Graphics graphics = Graphics::Symbols;
    bool anyColour = false; // for symbols, as the terminal answered
    bool answersLate = false; // asked, and the device attributes have not come yet
    bool keyPressed = false; // a key came while the terminal was asked: the picture is over
};

// The way to draw: the player's setting, else what the terminal answers (asked with the terminal
// held) and its environment tell; symbols inside tmux or screen, and when nothing tells more.
Drawing findDrawing(PictureSetting setting);

// Draws the picture scaled to the terminal, keeping its shape, centred.
void drawPicture(const Picture& picture, const Drawing& drawing);

// How the wait ended.
enum class WaitEnd { TimeOut, Key, Signal, Closed };

// Waits for the time or a key on standard input, which it reads away, answers from the terminal
// that came late included. A resize redraws the picture; a signal that ends programs ends the
// wait. Ctrl-Z stops the wait's clock, and `fg` brings the picture back.
WaitEnd waitForKeyOrTime(
    std::chrono::seconds time, const Picture& picture, const Drawing& drawing, TerminalHold& hold);

// Sets the handlers the wait answers to.
void installSignalHandlers();
