#pragma once

#include "console/Colour.h"

// How the game's sixteen PC colours map to what a terminal can show: its palette numbers, or the
// attributes that stand in for colours it lacks.

// How many colours a terminal can show, as far as the game cares.
enum class ColourDepth {
    Monochrome,
    Eight, // ANSI 0-7: bright foregrounds drawn bold
    Sixteen, // ANSI 0-15
    Full, // the xterm 256-colour palette
};

ColourDepth colourDepthFor(int colours);

// One pair of game colours as a terminal shows it: colour numbers of the terminal's own palette
// (none on a monochrome one) and the attributes that stand in for missing colours.
struct TerminalColour {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool dim = false;
    bool reverse = false;

    bool operator==(const TerminalColour&) const = default;
};

// A PC colour as ANSI numbers it: same brightness, but blue and red (and cyan and brown) trade
// places.
int ansiColour(Colour colour);
// The colour of the xterm 256-colour palette's fixed part (16-255) nearest to the PC colour.
int nearestXterm256(Colour colour);

TerminalColour terminalColour(Colour foreground, Colour background, ColourDepth depth);
// The colour on a terminal that cannot dim in colour (the linux console): where dim stood for
// dark grey, bold black, which such a terminal brightens to dark grey as the PC did.
TerminalColour undimmed(const TerminalColour& colour);
