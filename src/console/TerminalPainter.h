#pragma once

#include "console/Screen.h"
#include "console/ColourMapping.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// The sequences of one terminal type, as terminfo spells them with their parameters filled in
// (empty where the type has none). Rows and columns count from 1.
struct TerminalSequences {
    std::vector<std::string> cursorAddress; // [(row - 1) * screenColumns + column - 1]
    std::vector<std::string> column, row; // [n]: absolute column or row n
    std::vector<std::string> right, left, down, up; // [n]: n cells or rows
    std::string right1, left1, down1, up1, carriageReturn, home;
    std::string clearToEnd, clearScreen;
    std::string reset, bold, dim, reverse; // sgr0 and the attributes it can show
    std::vector<std::string> foreground, background; // [colour]
    bool backgroundErase = false; // bce: an erase fills with the current background
    bool autoMargins = false; // am: printing in the last column wraps...
    bool wrapGlitch = false; // xenl: ...but only at the next character

    // What an xterm-like terminal of `colours` colours has; for tests.
    static TerminalSequences ansi(int colours, bool backgroundErase = true);
};

// Draws the game's screen on a terminal by sending only what differs from what the terminal
// shows, at the terminal's cheapest: the pen and the cursor are followed between updates, a
// colour change is one sequence where the terminal speaks plain SGR, runs of blanks up to the
// end of a row are erased, and the cursor takes the shortest way, which may be reprinting the
// cells it passes over.
class TerminalPainter {
public:
    TerminalPainter(TerminalSequences sequences, ColourDepth depth);

    // The terminal has just been cleared to blanks in `blank` (curses' own white on black);
    // nothing else about it is known.
    void cleared(const TerminalColour& blank);
    // The terminal is `rows` by `columns`; the game uses its top left.
    void setSize(int rows, int columns);

    // The bytes that make the terminal show `screen`'s cells, and put the cursor in place if it
    // is to be seen; nothing when it already shows them. The cursor's visibility is the
    // caller's.
    std::string paint(const Screen& screen);

    // The bytes that put the plain pen back before the terminal is given to someone else (curses
    // itself resets only the colours); the pen is not known afterwards.
    std::string release();

private:
    struct Painted {
        char32_t character = 0; // 0: not known
        TerminalColour look;
    };
    struct Position {
        int row, column;
        bool operator==(const Position&) const = default;
    };
    struct RowState {
        std::array<Painted, screenColumns> cells;
        std::optional<TerminalColour> pen;
        std::optional<Position> cursor;
    };
    using Row = std::array<Painted, screenColumns>;

    using Rows = std::array<Row, screenRows>;
    struct State {
        Rows rows;
        std::optional<TerminalColour> pen;
        std::optional<Position> cursor;
    };

    // Draws the row's changed cells up to `eraseFrom` and erases from there. Given `erase`, it
    // also prices finishing with an erase at each changed cell from `tailStart` on (all blanks
    // of one background) and tells the cheapest place, or 81 for none.
    int drawRow(RowState& state, const Row& wanted, int row, int eraseFrom, std::string* out,
        int tailStart = screenColumns + 1, int* erase = nullptr) const;
    int drawRows(State& state, const Rows& wanted, std::string* out) const;
    int clearAll(State& state, const TerminalColour& blank, std::string* out) const;
    int move(const RowState& state, const Row& wanted, Position to, std::string* out) const;
    int setPen(std::optional<TerminalColour>& pen, const Painted& cell, std::string* out) const;
    bool canErase(const TerminalColour& look) const;

    TerminalSequences sequences;
    ColourDepth depth;
    bool plainSgr; // every colour and attribute is an ESC [ ... m that combines with others
    std::vector<std::string> foregroundParameters, backgroundParameters;
    std::string boldParameter, dimParameter, reverseParameter;
    std::array<TerminalColour, colourCount * colourCount> looks;
    State shown;
    TerminalColour outside; // the blanks right of the game's columns
    int terminalRows = screenRows;
    int terminalColumns = screenColumns;
};
