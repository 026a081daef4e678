#pragma once

#include "console/TerminalPainter.h"

// What an xterm-like terminal of `colours` colours has, as terminfo would give it, for painting
// with no terminal at hand.
TerminalSequences ansiSequences(int colours, bool backgroundErase = true);
