#include "support/AnsiSequences.h"

TerminalSequences ansiSequences(int colours, bool backgroundErase)
{
    TerminalSequences s;
    for (int r = 1; r <= screenRows; ++r)
        for (int c = 1; c <= screenColumns; ++c)
            s.cursorAddress.push_back("\x1b[" + std::to_string(r) + ";" + std::to_string(c) + "H");
    s.column.push_back({});
    s.right.push_back({});
    s.left.push_back({});
    for (int n = 1; n <= screenColumns; ++n) {
        s.column.push_back("\x1b[" + std::to_string(n) + "G");
        s.right.push_back("\x1b[" + std::to_string(n) + "C");
        s.left.push_back("\x1b[" + std::to_string(n) + "D");
    }
    s.row.push_back({});
    s.down.push_back({});
    s.up.push_back({});
    for (int n = 1; n <= screenRows; ++n) {
        s.row.push_back("\x1b[" + std::to_string(n) + "d");
        s.down.push_back("\x1b[" + std::to_string(n) + "B");
        s.up.push_back("\x1b[" + std::to_string(n) + "A");
    }
    s.right1 = "\x1b[C";
    s.left1 = "\b";
    s.up1 = "\x1b[A";
    s.carriageReturn = "\r";
    s.home = "\x1b[H";
    s.clearToEnd = "\x1b[K";
    s.clearToStart = "\x1b[1K";
    s.hideCursor = "\x1b[?25l";
    s.showCursor = "\x1b[?12l\x1b[?25h";
    s.clearScreen = "\x1b[H\x1b[2J";
    s.reset = "\x1b(B\x1b[m";
    s.bold = "\x1b[1m";
    s.dim = "\x1b[2m";
    s.reverse = "\x1b[7m";
    for (int colour = 0; colour < colours; ++colour) {
        const std::string number = std::to_string(colour);
        if (colour < 8) {
            s.foreground.push_back("\x1b[3" + number + "m");
            s.background.push_back("\x1b[4" + number + "m");
        } else if (colour < 16 && colours == 16) {
            s.foreground.push_back("\x1b[9" + std::to_string(colour - 8) + "m");
            s.background.push_back("\x1b[10" + std::to_string(colour - 8) + "m");
        } else {
            s.foreground.push_back("\x1b[38;5;" + number + "m");
            s.background.push_back("\x1b[48;5;" + number + "m");
        }
    }
    s.backgroundErase = backgroundErase;
    s.autoMargins = true;
    s.wrapGlitch = true;
    return s;
}
