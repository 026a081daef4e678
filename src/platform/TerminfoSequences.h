#pragma once

#include "console/TerminalPainter.h"

#include <string>

// What the terminfo database says of the terminal, as the bytes to send.

// Whether TERM names a type in the terminfo database that can move the cursor. Sends nothing and
// leaves no terminal set up.
bool terminalCanBeUsed(int fd);

// Whether a newline sent to the terminal stays a line feed, or comes out with a carriage return
// too (the terminal driver's output processing).
enum class Newline { LineFeed, WithReturn };

// The sequences of the terminal type curses has set up, for a terminal of `colours` colours
// whose driver treats a newline as `newlineOutput` says.
TerminalSequences readSequences(int colours, Newline newlineOutput);

// A capability of the terminal curses has set up, as the bytes to send, or nothing where the
// terminal has none.
std::string capabilityText(const char* name);
