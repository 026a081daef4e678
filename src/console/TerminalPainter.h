#pragma once

#include "base/CharacterSet.h"
#include "console/ColourMapping.h"
#include "console/Screen.h"

#include <array>
#include <initializer_list>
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
    // [n]: what, sent after a character, makes n of it in all (rep); empty where the type has
    // no such thing.
    std::vector<std::string> repeatLast;
    std::string clearToEnd, clearToStart, clearScreen; // el, el1 (the cursor's cell too), clear
    std::string hideCursor, showCursor; // civis, cnorm
    // Where the type takes a cursor colour and gives its own back (Cs, Cr): one that shows on
    // the game's black, and the terminal's own.
    std::string cursorColour, ownCursorColour;
    std::string reset, bold, dim, reverse; // sgr0 and the attributes it can show
    std::vector<std::string> foreground, background; // [colour]
    bool backgroundErase = false; // bce: an erase fills with the current background
    bool autoMargins = false; // am: printing in the last column wraps...
    bool wrapGlitch = false; // xenl: ...but only at the next character
};

// Draws the game's screen on a terminal by sending only what differs from what the terminal
// shows, at the terminal's cheapest: the pen, the cursor and its visibility are followed between
// updates, a colour change is one sequence where the terminal speaks plain SGR, runs of blanks
// at either end of a row are erased, a screen mostly new is cleared first, and the cursor takes
// the shortest way, which may be reprinting the cells it passes over.
//
// The work is in three rooms: TerminalPainter.cpp paints a whole screen (the clear, the cursor's
// visibility and its place), TerminalPainterRows.cpp plans each row's runs and erases, and
// TerminalPainterMoves.cpp prices and sends the cursor's moves and the pen's changes.
class TerminalPainter {
public:
    // Characters go out in `characters`.
    TerminalPainter(TerminalSequences sequences, ColourDepth depth, CharacterSet characters = {});

    // The terminal has just been cleared to blanks in `blank` (curses' own colours); nothing
    // else about it is known, not even whether the cursor shows.
    void cleared(const TerminalColour& blank);
    // The terminal is `rows` by `columns`; the game uses its top left.
    void setSize(int rows, int columns);

    // The bytes that make the terminal show `screen`'s cells, and the cursor where and if it is
    // to be seen; nothing when it already shows them. The cursor is hidden while the cells are
    // drawn only where the drawing is too long to reach the terminal in one piece.
    std::string paint(const Screen& screen);

    // The bytes that put the plain pen back, show the cursor and give back the terminal's own
    // cursor colour before the terminal is given to someone else (curses itself resets only the
    // colours); the pen is not known afterwards.
    std::string release();

    // The screen as text for the terminal's normal scrolling screen, once the game has given it
    // back with the plain pen: each row ends in a newline and the pen plain again, blank rows at
    // the bottom are left out, and on a terminal with colours the rows are black to the last
    // column, as the game's area is.
    std::string printed(const Screen& screen) const;

private:
    struct Painted {
        char32_t character = 0; // 0: not known
        TerminalColour look;
    };
    // Column 0: at the end of `row`, waiting to wrap (am with xenl).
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

    // How the cursor goes along a row or a column.
    enum class LegWay {
        None, // it stays where it is, or cannot go this way
        Absolute, // to a column or row by number (hpa, vpa)
        Counted, // n cells or rows in one sequence (cuf, cud, ...)
        OneByOne, // n single steps (cuf1, cud1, ...)
        CarriageReturn, // back to the first column, and on from there by a move
        Reprint, // on along the row by printing the cells on the way again, as they are shown
        ReturnAndReprint, // back to the first column, and on by printing the cells again
    };
    struct Leg {
        LegWay way = LegWay::None;
        int cost = 0;
    };
    // How the cursor gets to a cell.
    enum class MoveWay {
        Stay, // it is there already
        Address, // to the row and column by number (cup)
        Home, // to the top left
        Relative, // a vertical and a horizontal leg from where it is
    };
    struct Move {
        MoveWay way = MoveWay::Stay;
        Leg vertical, horizontal;
        int cost = 0; // the bytes it sends
        bool wrapFirst = false; // from the end of a row, a carriage return and a line feed first
    };

    // Pricing: what each change would cost in bytes, with nothing sent.
    Move cheapestMove(const RowState& state, const Row& wanted, Position to) const;
    Leg fromLeftEdge(int column) const;
    // Printing the cells from `from` up to `to` again as they are shown, or `never` (also where
    // it would cost `limit` or more).
    int reprintCost(const RowState& state, const Row& wanted, int from, int to, int limit) const;
    static Leg cheapestLeg(std::initializer_list<Leg> legs);
    int moveCost(const RowState& state, const Row& wanted, Position to) const;
    int penCost(const std::optional<TerminalColour>& current, const Painted& cell) const;
    // The bytes that change the pen from `current` to what `cell` needs, and the pen after them.
    std::string penChange(const std::optional<TerminalColour>& current, const Painted& cell,
        TerminalColour& pen) const;
    // Where to end the row with an erase of its closing run of blanks (which starts at
    // `tailStart`) so that the row costs least, or 81 where drawing it all costs no more.
    int cheapestEraseStart(RowState state, const Row& wanted, int row, int tailStart) const;
    // The row drawn at its cheapest from `state`, its closing blanks erased where that pays.
    void drawRowCheapest(RowState& state, const Row& wanted, int row, std::string& out) const;

    // Sending: each appends its bytes to `out` and follows the terminal's state.
    void sendMove(const Move& move, const RowState& state, const Row& wanted, Position to,
        std::string& out) const;
    static void sendLeg(const Leg& leg, const std::string& absolute, const std::string& counted,
        const std::string& one, int times, std::string& out);
    void sendCursor(RowState& state, const Row& wanted, Position to, std::string& out) const;
    void sendPen(
        std::optional<TerminalColour>& current, const Painted& cell, std::string& out) const;
    bool needsDrawing(const RowState& state, const Row& wanted, int row, int column) const;
    // Where the cursor is once a character has gone to `column`.
    std::optional<Position> after(int row, int column) const;
    void drawCell(RowState& state, const Row& wanted, int row, int column, std::string& out) const;
    // Draws the cell at `column`, and with it, where the terminal's repeat makes that cheaper,
    // the cells after it before `limit` that show the same; returns the last column drawn.
    int drawRun(
        RowState& state, const Row& wanted, int row, int column, int limit, std::string& out) const;
    // Erases the row from `column` to its end, or (`toStart`) from its start to `column`, the
    // cursor's cell included.
    void erase(RowState& state, const Row& wanted, int row, int column, bool toStart,
        std::string& out) const;
    // Draws the row's changed cells up to `eraseFrom` and erases from there.
    void drawRow(
        RowState& state, const Row& wanted, int row, int eraseFrom, std::string& out) const;
    void drawRows(State& state, const Rows& wanted, std::string& out) const;
    void clearAll(State& state, const TerminalColour& blank, std::string& out) const;
    // Whether an erase can fill in `look`'s background: to the row's end, or (`toStart`) to its
    // start.
    bool canErase(const TerminalColour& look, bool toStart = false) const;
    const TerminalColour& lookOf(const Cell& cell) const;
    bool rowChanged(const Row& there, const Row& wanted) const;
    // The cursor's visibility around `drawing`, the bytes that change `screen`'s cells.
    std::string withCursor(const Screen& screen, std::string drawing);

    TerminalSequences sequences;
    ColourDepth depth;
    CharacterSet characters;
    bool plainSgr; // every colour and attribute is an ESC [ ... m that combines with others
    std::vector<std::string> foregroundParameters, backgroundParameters;
    std::string boldParameter, dimParameter, reverseParameter;
    bool sgrEndsAttributes; // SGR 22 ends bold and dim, 27 reverse (a terminal with colours)
    std::string showCursorAgain; // the part of cnorm that undoes civis; the rest stays set
    std::optional<bool> cursorShown; // nothing: not known
    bool cursorSet = false; // the whole cnorm has been sent since the terminal was cleared
    bool cursorColoured = false; // the game's cursor colour is set
    std::array<TerminalColour, colourCount * colourCount> looks;
    State shown;
    TerminalColour outside; // the blanks right of the game's columns
    int terminalRows = screenRows;
    int terminalColumns = screenColumns;
};
