#pragma once

#include "base/Pcx.h"
#include "pcxview/Graphics.h"

#include <chrono>
#include <optional>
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

// The terminal's answers this viewer reads: those still due from the game or a viewer before it
// (see AnswersDue), and its own once asked.
struct TerminalReplies {
    InputSorter sorter;
    int due = 0; // sets of answers asked for in all, of which sorter has seen some
    std::chrono::steady_clock::time_point givenUpAt {};

    // The answers still due, as the game handed them on.
    static TerminalReplies handedOn();
    // One more set of answers is due, asked for now.
    void asked();
    // Whether answers are still due: asked for, not all in, and their time not up.
    bool pending() const;
    // Tells the game, if it asked, what is still due as the viewer ends.
    void handBack() const;
};

// Asks the terminal what it draws and reads its answers away, waiting a short moment at most.
// A key pressed meanwhile is read away too, and told in `keyPressed`.
TerminalAnswers askTerminal(TerminalReplies& replies, bool& keyPressed);

struct Drawing {
    Graphics graphics = Graphics::Symbols;
    bool anyColour = false; // for symbols, as the terminal answered
    bool keyPressed = false; // a key came while the terminal was asked: the picture is over
};

// The way to draw: the player's setting, else what the terminal answers (asked with the terminal
// held) and its environment tell; symbols inside tmux or screen, and when nothing tells more.
Drawing findDrawing(PictureSetting setting, TerminalReplies& replies);

// Draws the picture scaled to the terminal, keeping its shape, centred.
void drawPicture(const Picture& picture, const Drawing& drawing);

// How the wait ended.
enum class WaitEnd { TimeOut, Key, Signal, Closed };

// Waits for the time or a key on standard input, which it reads away, answers from the terminal
// that came late included. A resize redraws the picture; a signal that ends programs ends the
// wait. Ctrl-Z stops the wait's clock, and `fg` brings the picture back.
WaitEnd waitForKeyOrTime(std::chrono::seconds time, const Picture& picture, const Drawing& drawing,
    TerminalHold& hold, TerminalReplies& replies);

// Sets the handlers the wait answers to.
void installSignalHandlers();
