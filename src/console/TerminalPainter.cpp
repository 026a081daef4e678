#include "console/TerminalPainter.h"

#include "console/TerminalPainterPrices.h"

#include <algorithm>

using painter::isBlank;

namespace {

// A drawing up to this long reaches the terminal in one piece (one read of a pseudo-terminal,
// one packet over a network) and is shown all at once: the cursor is never seen on its way.
constexpr std::size_t seenOnItsWay = 1024;

// The sequences a capability is made of, each from its ESC on.
std::vector<std::string> piecesOf(const std::string& sequence)
{
    std::vector<std::string> pieces;
    for (std::size_t at = 0; at < sequence.size();) {
        const std::size_t next = sequence.find('\x1b', at + 1);
        pieces.push_back(sequence.substr(at, next - at));
        at = next;
    }
    return pieces;
}

// What a control sequence sets: a mode by its number (ESC [ ? 25 h and l set the same), or
// whatever its final character stands for; nothing for what is not a control sequence.
std::string settingOf(const std::string& piece)
{
    if (piece.size() < 3 || piece.compare(0, 2, "\x1b[") != 0)
        return {};
    const char final = piece.back();
    if (final == 'h' || final == 'l')
        return "mode " + piece.substr(2, piece.size() - 3);
    const bool marked = piece[2] == '?' || piece[2] == '>' || piece[2] == '=';
    return std::string("final ") + (marked ? piece[2] : ' ') + final;
}

// The part of cnorm that undoes what civis did: the rest (xterm's steady cursor, screen's
// visible one) stays as the first cnorm set it.
std::string showingAgain(const std::string& show, const std::string& hide)
{
    std::vector<std::string> hidden;
    for (const std::string& piece : piecesOf(hide))
        hidden.push_back(settingOf(piece));
    std::string again;
    for (const std::string& piece : piecesOf(show)) {
        const std::string setting = settingOf(piece);
        if (setting.empty() || std::find(hidden.begin(), hidden.end(), setting) != hidden.end())
            again += piece;
    }
    return again.empty() ? show : again;
}

// The parameters of a sequence that is plain SGR (ESC [ parameters m), or nothing.
std::optional<std::string> sgrParameters(const std::string& sequence)
{
    // ESC, [, one parameter character and m make four bytes, so a bare ESC [ m gives nothing.
    if (sequence.size() < 4 || sequence.compare(0, 2, "\x1b[") != 0 || sequence.back() != 'm')
        return std::nullopt;
    // Cuts two characters at the front and one at the end: ESC [ 38;5;12 m gives 38;5;12.
    std::string parameters = sequence.substr(2, sequence.size() - 3);
    // Private markers, a second sequence or padding in between would break a joined sequence, so
    // anything but digits and semicolons is refused.
    if (parameters.find_first_not_of("0123456789;") != std::string::npos)
        return std::nullopt;
    return parameters;
}

// Whether the reset sequence leaves the pen plain, as ESC [ m does (with whatever character-set
// choice a terminal adds to it, which the game never changes).
bool resetIsSgr(const std::string& reset)
{
    return reset.find("\x1b[m") != std::string::npos || reset.find("\x1b[0m") != std::string::npos;
}

} // namespace

TerminalPainter::TerminalPainter(
    TerminalSequences given, ColourDepth depth, CharacterSet characters)
    : sequences(std::move(given))
    , depth(depth)
    , characters(std::move(characters))
{
    for (int foreground = 0; foreground < colourCount; ++foreground)
        for (int background = 0; background < colourCount; ++background)
            looks[static_cast<std::size_t>(foreground * colourCount + background)] = terminalColour(
                static_cast<Colour>(foreground), static_cast<Colour>(background), depth);
    // An attribute the terminal does not show is never asked of it.
    for (TerminalColour& look : looks) {
        if (sequences.dim.empty() && !sequences.bold.empty())
            look = undimmed(look);
        look.bold = look.bold && !sequences.bold.empty();
        look.dim = look.dim && !sequences.dim.empty();
        look.reverse = look.reverse && !sequences.reverse.empty();
    }

    // Plain SGR lets one sequence carry the attributes and both colours.
    plainSgr = resetIsSgr(sequences.reset);
    const auto parameterOf = [&](const std::string& sequence, std::string& parameter) {
        if (sequence.empty())
            return;
        const std::optional<std::string> found = sgrParameters(sequence);
        if (found)
            parameter = *found;
        else
            plainSgr = false;
    };
    parameterOf(sequences.bold, boldParameter);
    parameterOf(sequences.dim, dimParameter);
    parameterOf(sequences.reverse, reverseParameter);
    foregroundParameters.resize(sequences.foreground.size());
    backgroundParameters.resize(sequences.background.size());
    for (const TerminalColour& look : looks) {
        if (look.foreground >= 0)
            parameterOf(sequences.foreground[static_cast<std::size_t>(look.foreground)],
                foregroundParameters[static_cast<std::size_t>(look.foreground)]);
        if (look.background >= 0)
            parameterOf(sequences.background[static_cast<std::size_t>(look.background)],
                backgroundParameters[static_cast<std::size_t>(look.background)]);
    }
    sgrEndsAttributes = plainSgr && depth != ColourDepth::Monochrome;
    if (sequences.hideCursor.empty() || sequences.showCursor.empty())
        sequences.hideCursor.clear();
    else
        showCursorAgain = showingAgain(sequences.showCursor, sequences.hideCursor);
    cleared(TerminalColour {});
}

void TerminalPainter::cleared(const TerminalColour& blank)
{
    outside = blank;
    for (Row& row : shown.rows)
        row.fill(Painted { U' ', blank });
    shown.pen.reset();
    shown.cursor.reset();
    cursorShown.reset();
    cursorSet = false;
    cursorColoured = false;
}

std::string TerminalPainter::release()
{
    const bool plain = shown.pen && *shown.pen == TerminalColour {};
    shown.pen.reset();
    std::string out = plain ? std::string() : plainSgr ? std::string("\x1b[0m") : sequences.reset;
    if (cursorShown == false) {
        out += cursorSet ? showCursorAgain : sequences.showCursor;
        cursorShown = true;
    }
    if (cursorColoured)
        out += sequences.ownCursorColour;
    cursorColoured = false;
    return out;
}

// Writes the screen as running text without any cursor movement, and without touching the model.
// It assumes that the pen is plain at the start, and leaves it plain at the end of each row.
std::string TerminalPainter::printed(const Screen& screen) const
{
    const auto blank = [](const Cell& cell) {
        return cell.character == U' ' && cell.background == Colour::Black;
    };
    const auto lastUsedColumn = [&](int row) {
        int column = screenColumns;
        while (column > 0 && blank(screen.cell(row, column)))
            --column;
        return column;
    };
    // Blank rows at the bottom are dropped; those between used rows are kept. An empty screen
    // gives an empty text.
    int lastRow = screenRows;
    while (lastRow > 0 && lastUsedColumn(lastRow) == 0)
        --lastRow;
    const bool colours = depth != ColourDepth::Monochrome;

    std::string text;
    std::optional<TerminalColour> pen = TerminalColour {};
    for (int row = 1; row <= lastRow; ++row) {
        // With colours the trailing blanks are written too, so that they come out in the game's
        // look; in monochrome they would add nothing.
        const int end = colours ? screenColumns : lastUsedColumn(row);
        for (int column = 1; column <= end; ++column) {
            const Cell& cell = screen.cell(row, column);
            sendPen(pen, Painted { cell.character, lookOf(cell) }, text);
            characters.append(text, cell.character);
        }
        // The newline must not carry a colour into the rows below.
        if (pen != TerminalColour {})
            text += plainSgr ? std::string("\x1b[0m") : sequences.reset;
        pen = TerminalColour {};
        // Where the last column wraps at once, the row has ended already.
        if (!(end == terminalColumns && sequences.autoMargins && !sequences.wrapGlitch))
            text += '\n';
    }
    return text;
}

// The index must match the order in which the constructor fills the table: foreground times the
// number of colours, plus background.
const TerminalColour& TerminalPainter::lookOf(const Cell& cell) const
{
    return looks[static_cast<std::size_t>(
        static_cast<int>(cell.foreground) * colourCount + static_cast<int>(cell.background))];
}

// Only notes the size, on which wrapping, scrolling and erasing depend; the model of what is shown
// stays as it is.
void TerminalPainter::setSize(int rows, int columns)
{
    terminalRows = rows;
    terminalColumns = columns;
}

bool TerminalPainter::canErase(const TerminalColour& look, bool toStart) const
{
    // Without bce an erase leaves the terminal's own background, which only monochrome uses;
    // and on a wider terminal the erase to the end reaches the blanks right of the game too.
    if (!sequences.backgroundErase && depth != ColourDepth::Monochrome)
        return false;
    if (toStart)
        return !sequences.clearToStart.empty();
    return !sequences.clearToEnd.empty()
        && (terminalColumns == screenColumns || look.background == outside.background);
}

// The pen goes first, as the clear fills the terminal with its background. Clearing also puts the
// cursor at the top left, which the model relies on.
void TerminalPainter::clearAll(State& state, const TerminalColour& blank, std::string& out) const
{
    sendPen(state.pen, Painted { U' ', blank }, out);
    out += sequences.clearScreen;
    for (Row& row : state.rows)
        row.fill(Painted { U' ', *state.pen });
    state.cursor = Position { 1, 1 };
}

std::string TerminalPainter::paint(const Screen& screen)
{
    Rows wanted;
    std::array<int, colourCount> backgrounds {};
    int changedRows = 0;
    for (int row = 1; row <= screenRows; ++row) {
        Row& want = wanted[static_cast<std::size_t>(row - 1)];
        for (int column = 1; column <= screenColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            want[static_cast<std::size_t>(column - 1)] = Painted { cell.character, lookOf(cell) };
            if (cell.character == U' ')
                ++backgrounds[static_cast<std::size_t>(cell.background)];
        }
        changedRows += rowChanged(shown.rows[static_cast<std::size_t>(row - 1)], want);
    }
    std::string out;
    // A screen mostly new may cost less cleared, in the colour most of its blanks have (or the
    // next most), and drawn on the blank.
    const bool canClear = !sequences.clearScreen.empty()
        && (sequences.backgroundErase || depth == ColourDepth::Monochrome);
    if (changedRows >= screenRows / 3 && canClear) {
        // Priced by the bytes each way would send.
        State changed = shown;
        std::string cheapest;
        drawRows(changed, wanted, cheapest);
        std::optional<TerminalColour> clearIn;
        for (int tries = 0; tries < 2; ++tries) {
            const auto common
                = std::max_element(backgrounds.begin(), backgrounds.end()) - backgrounds.begin();
            if (backgrounds[static_cast<std::size_t>(common)] == 0)
                break;
            backgrounds[static_cast<std::size_t>(common)] = 0;
            const TerminalColour& blank
                = lookOf(Cell { U' ', Colour::LightGrey, static_cast<Colour>(common) });
            if (blank.reverse
                || ((terminalRows != screenRows || terminalColumns != screenColumns)
                    && blank.background != outside.background))
                continue;
            State fresh = shown;
            std::string clearing;
            clearAll(fresh, blank, clearing);
            drawRows(fresh, wanted, clearing);
            if (clearing.size() < cheapest.size()) {
                cheapest = std::move(clearing);
                clearIn = blank;
            }
        }
        if (clearIn)
            clearAll(shown, *clearIn, out);
    }
    drawRows(shown, wanted, out);
    if (screen.cursorVisible) {
        // Past the last column the next character goes to the start of the next row, so the
        // cursor is shown there; on the bottom row nothing more can be typed.
        const bool wrapping = screen.cursorColumn > screenColumns;
        const Position place = wrapping && screen.cursorRow < screenRows
            ? Position { screen.cursorRow + 1, 1 }
            : Position { screen.cursorRow, std::min(screen.cursorColumn, screenColumns) };
        // What is typed next comes in the colours of what is left of the cursor: the pen is
        // made ready for it now, so that the echo of a key is the key alone.
        if (screen.cursorColumn > 1) {
            const Cell& typing = screen.cell(screen.cursorRow, screen.cursorColumn - 1);
            sendPen(shown.pen, Painted { U'x', lookOf(typing) }, out);
        }
        RowState state { shown.rows[static_cast<std::size_t>(place.row - 1)], shown.pen,
            shown.cursor };
        sendCursor(state, wanted[static_cast<std::size_t>(place.row - 1)], place, out);
        shown.cursor = place;
    }
    return withCursor(screen, std::move(out));
}

std::string TerminalPainter::withCursor(const Screen& screen, std::string drawing)
{
    std::string out;
    // The terminal's own cursor colour may be the game's black (black text on white, as some
    // come set up).
    if (!cursorColoured && !sequences.cursorColour.empty()) {
        out = sequences.cursorColour;
        cursorColoured = true;
    }
    if (sequences.hideCursor.empty())
        return out + drawing;
    if (!screen.cursorVisible) {
        if (cursorShown != false)
            out += sequences.hideCursor;
        cursorShown = false;
        return out + drawing;
    }
    const bool hide = cursorShown != false && drawing.size() > seenOnItsWay;
    if (hide)
        out += sequences.hideCursor;
    out += drawing;
    if (hide || cursorShown != true) {
        out += cursorSet ? showCursorAgain : sequences.showCursor;
        cursorSet = true;
    }
    cursorShown = true;
    return out;
}
