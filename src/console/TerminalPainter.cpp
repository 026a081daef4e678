/*
 * Turns a game screen into the bytes that change a terminal from what it shows to what is wanted,
 * at the lowest price in bytes it finds. It keeps a model of the terminal (cells, pen and cursor)
 * and compares each new screen with it; pen and cursor may be unknown, and are then set from
 * scratch. Painting goes from the whole screen to rows, then runs, then cells, and alternatives
 * are tried on copies of the model before one is sent. The model moves on as the bytes are made,
 * so the returned text must reach the terminal whole and in order. The terminal's size must be set
 * before painting, and the model cleared whenever the real screen was cleared by other means.
 */
#include "console/TerminalPainter.h"

#include <algorithm>
#include <limits>

namespace {

// The price of what the terminal cannot do. A quarter of the integer range leaves room to add a
// few such prices together without overflow, and any real sequence is still cheaper.
constexpr int never = std::numeric_limits<int>::max() / 4;

// An empty sequence means the terminal lacks the ability, so it is priced out of reach instead of
// looking free.
int lengthOf(const std::string& sequence)
{
    return sequence.empty() ? never : static_cast<int>(sequence.size());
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

// Works out every pair of colours once, so that painting only looks them up. The foreground and
// background tables must reach as far as the colour numbers that these looks use, since they are
// indexed without a check.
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
        // Must come before the attributes are struck out below: once dim is removed, nothing would
        // tell that the look had asked for it.
        if (sequences.dim.empty() && !sequences.bold.empty())
            look = undimmed(look);
        look.bold = look.bold && !sequences.bold.empty();
        look.dim = look.dim && !sequences.dim.empty();
        look.reverse = look.reverse && !sequences.reverse.empty();
    }

    // Plain SGR lets one sequence carry the attributes and both colours.
    plainSgr = resetIsSgr(sequences.reset);
    // Stores the parameters of a sequence, or gives up joined sequences for the whole terminal as
    // soon as one that is in use is not plain SGR.
    const auto parameterOf = [&](const std::string& sequence, std::string& parameter) {
        // A missing attribute was already struck from the looks, so it does not count against
        // joining.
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
    // Only colours that some look uses are examined, so an odd sequence for an unused colour does
    // not prevent joining.
    for (const TerminalColour& look : looks) {
        if (look.foreground >= 0)
            parameterOf(sequences.foreground[static_cast<std::size_t>(look.foreground)],
                foregroundParameters[static_cast<std::size_t>(look.foreground)]);
        if (look.background >= 0)
            parameterOf(sequences.background[static_cast<std::size_t>(look.background)],
                backgroundParameters[static_cast<std::size_t>(look.background)]);
    }
    cleared(TerminalColour {});
}

// Sets the model to a terminal blank all over in the given look, which is also remembered for the
// area beyond the game. Pen and cursor become unknown, so the next paint sets the pen from a reset
// and places the cursor without relying on where it was.
void TerminalPainter::cleared(const TerminalColour& blank)
{
    outside = blank;
    for (Row& row : shown.rows)
        row.fill(Painted { U' ', blank });
    shown.pen.reset();
    shown.cursor.reset();
}

// Gives the bytes that make the pen plain, none if it is known to be plain already. The pen is
// then forgotten, since others may change it before the next paint, which therefore begins with a
// reset.
std::string TerminalPainter::release()
{
    const bool plain = shown.pen && *shown.pen == TerminalColour {};
    shown.pen.reset();
    return plain ? std::string() : plainSgr ? std::string("\x1b[0m") : sequences.reset;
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

namespace {

// A blank shows nothing but its background, so blanks that differ in foreground, bold or dim count
// as the same. A reversed space shows its foreground colour instead and is treated like a printed
// character.
bool isBlank(char32_t character, const TerminalColour& look)
{
    return character == U' ' && !look.reverse;
}

} // namespace

bool TerminalPainter::canErase(const TerminalColour& look) const
{
    // Without bce an erase leaves the terminal's own background, which only monochrome uses;
    // and on a wider terminal the erase reaches the blanks right of the game too.
    return !sequences.clearToEnd.empty()
        && (sequences.backgroundErase || depth == ColourDepth::Monochrome)
        && (terminalColumns == screenColumns || look.background == outside.background);
}

// Gives the bytes that take the pen from `current` to one fit for the cell, and that new pen in
// `pen`. It changes no state, so pricing and sending can share it.
std::string TerminalPainter::penChange(
    const std::optional<TerminalColour>& current, const Painted& cell, TerminalColour& pen) const
{
    TerminalColour wanted = cell.look;
    if (isBlank(cell.character, cell.look) && current) {
        // A blank shows only its background: the rest of the pen may stay.
        wanted = *current;
        wanted.background = cell.look.background;
        // Under a reversed pen the space would show the foreground colour, so reverse has to go
        // even though the rest stays.
        wanted.reverse = false;
    }
    pen = wanted;
    if (current == wanted)
        return {};
    // The sequences used here can only switch attributes on. Dropping one therefore takes a reset,
    // and so does an unknown pen.
    const bool reset = !current || (current->bold && !wanted.bold) || (current->dim && !wanted.dim)
        || (current->reverse && !wanted.reverse);
    // A reset also loses the colours and the attributes still wanted, so everything is then
    // compared with a plain pen and sent again.
    const TerminalColour from = reset ? TerminalColour {} : *current;
    if (plainSgr) {
        // Joins all changes into one sequence. With 1 for bold and 37 and 44 for the colours, an
        // unknown pen gives ESC [ 0;1;37;44 m, 12 bytes, where four separate sequences would take
        // 18. The 0 must come first, as it would undo what stands before it.
        std::string parameters = reset ? "0" : "";
        const auto add = [&](const std::string& parameter) {
            if (!parameters.empty())
                parameters += ';';
            parameters += parameter;
        };
        if (wanted.bold && !from.bold)
            add(boldParameter);
        if (wanted.dim && !from.dim)
            add(dimParameter);
        if (wanted.reverse && !from.reverse)
            add(reverseParameter);
        if (wanted.foreground >= 0 && wanted.foreground != from.foreground)
            add(foregroundParameters[static_cast<std::size_t>(wanted.foreground)]);
        if (wanted.background >= 0 && wanted.background != from.background)
            add(backgroundParameters[static_cast<std::size_t>(wanted.background)]);
        return "\x1b[" + parameters + "m";
    }
    // The same order as above, reset first, but each change in a sequence of its own, for
    // terminals whose sequences cannot be joined.
    std::string sequence = reset ? sequences.reset : "";
    if (wanted.bold && !from.bold)
        sequence += sequences.bold;
    if (wanted.dim && !from.dim)
        sequence += sequences.dim;
    if (wanted.reverse && !from.reverse)
        sequence += sequences.reverse;
    if (wanted.foreground >= 0 && wanted.foreground != from.foreground)
        sequence += sequences.foreground[static_cast<std::size_t>(wanted.foreground)];
    if (wanted.background >= 0 && wanted.background != from.background)
        sequence += sequences.background[static_cast<std::size_t>(wanted.background)];
    return sequence;
}

// Builds the real sequence and measures it, so the price cannot drift from what sendPen sends.
int TerminalPainter::penCost(
    const std::optional<TerminalColour>& current, const Painted& cell) const
{
    TerminalColour pen;
    return static_cast<int>(penChange(current, cell, pen).size());
}

void TerminalPainter::sendPen(
    std::optional<TerminalColour>& current, const Painted& cell, std::string& out) const
{
    TerminalColour pen;
    out += penChange(current, cell, pen);
    current = pen;
}

// The first of equally cheap legs wins. If none is usable, the result is no leg at the price
// `never`, which rules out the move that needs it.
TerminalPainter::Leg TerminalPainter::cheapestLeg(std::initializer_list<Leg> legs)
{
    Leg best { LegWay::None, never };
    for (const Leg& leg : legs)
        if (leg.cost < best.cost)
            best = leg;
    return best;
}

namespace {

// Three steps right by ESC [ C cost 9 bytes, where a counted ESC [ 3 C costs 4.
int repeated(const std::string& one, int times)
{
    return one.empty() ? never : static_cast<int>(one.size()) * times;
}

} // namespace

// Compares direct addressing, home, relative steps and printing over what is there, each later way
// winning only if strictly cheaper. `wanted` and the cells in `state` must both belong to the row
// of `to`; the cursor may still be on another row.
TerminalPainter::Move TerminalPainter::cheapestMove(
    const RowState& state, const Row& wanted, Position to) const
{
    Move best { MoveWay::Stay, {}, {}, 0 };
    if (state.cursor == to)
        return best;
    // The table runs row by row from 0: row 3, column 5 is entry 2 * screenColumns + 4.
    best = { MoveWay::Address, {}, {},
        lengthOf(sequences.cursorAddress[static_cast<std::size_t>(
            (to.row - 1) * screenColumns + to.column - 1)]) };
    if (to == Position { 1, 1 } && lengthOf(sequences.home) < best.cost)
        best = { MoveWay::Home, {}, {}, lengthOf(sequences.home) };
    // With the cursor unknown, only the two ways that do not start from it remain.
    if (!state.cursor)
        return best;

    const Position from = *state.cursor;
    const int rows = std::abs(to.row - from.row);
    const bool downward = to.row > from.row;
    Leg vertical;
    if (to.row != from.row)
        vertical = cheapestLeg({
            { LegWay::Absolute, lengthOf(sequences.row[static_cast<std::size_t>(to.row)]) },
            { LegWay::Counted,
                lengthOf(
                    (downward ? sequences.down : sequences.up)[static_cast<std::size_t>(rows)]) },
            { LegWay::OneByOne, repeated(downward ? sequences.down1 : sequences.up1, rows) },
        });
    const int columns = std::abs(to.column - from.column);
    const bool rightward = to.column > from.column;
    Leg horizontal;
    // These tables are indexed by the column or the distance itself, not from zero as the address
    // table is.
    if (to.column != from.column)
        horizontal = cheapestLeg({
            { LegWay::Absolute, lengthOf(sequences.column[static_cast<std::size_t>(to.column)]) },
            { LegWay::Counted,
                lengthOf((rightward ? sequences.right
                                    : sequences.left)[static_cast<std::size_t>(columns)]) },
            { LegWay::OneByOne, repeated(rightward ? sequences.right1 : sequences.left1, columns) },
            { LegWay::CarriageReturn,
                lengthOf(sequences.carriageReturn) + fromLeftEdge(to.column).cost },
        });
    if (vertical.cost + horizontal.cost < best.cost)
        best = { MoveWay::Relative, vertical, horizontal, vertical.cost + horizontal.cost };

    // Along the row, the cells on the way may be printed again as they already are.
    if (to.row == from.row && rightward && state.pen) {
        // Printing two one-byte characters moves from column 10 to 12 for 2 bytes, less than most
        // addresses cost. It is only allowed where the cell already shows what is wanted and the
        // present pen would print it alike, because sendMove does not record these cells in the
        // model.
        int reprint = 0;
        for (int c = from.column; c < to.column && reprint < best.cost; ++c) {
            const Painted& cell = wanted[static_cast<std::size_t>(c - 1)];
            const Painted& there = state.cells[static_cast<std::size_t>(c - 1)];
            const bool asShown = there.character == cell.character
                && (isBlank(cell.character, cell.look)
                        ? state.pen->background == cell.look.background && !state.pen->reverse
                            && there.look.background == cell.look.background
                        : *state.pen == cell.look && there.look == cell.look);
            // One unfit cell lifts the sum to `never`, which ends the loop and rejects this way.
            reprint = asShown ? reprint + characters.length(cell.character) : never;
        }
        if (reprint < best.cost)
            best = { MoveWay::Reprint, {}, {}, reprint };
    }
    return best;
}

// The way from column 1 after a carriage return. It depends on the column alone, so sendMove can
// ask again and get the very leg that was priced.
TerminalPainter::Leg TerminalPainter::fromLeftEdge(int column) const
{
    if (column == 1)
        return { LegWay::None, 0 };
    // Counted wins a tie.
    return cheapestLeg({
        { LegWay::Counted, lengthOf(sequences.right[static_cast<std::size_t>(column - 1)]) },
        { LegWay::OneByOne, repeated(sequences.right1, column - 1) },
    });
}

// Sends a move chosen by cheapestMove, and must be given the same state and target, since the
// distances are worked out anew from them.
void TerminalPainter::sendMove(
    const Move& move, const RowState& state, const Row& wanted, Position to, std::string& out) const
{
    const Position from = state.cursor.value_or(Position { 0, 0 });
    switch (move.way) {
    case MoveWay::Stay:
        break;
    case MoveWay::Address:
        out += sequences.cursorAddress[static_cast<std::size_t>(
            (to.row - 1) * screenColumns + to.column - 1)];
        break;
    case MoveWay::Home:
        out += sequences.home;
        break;
    case MoveWay::Relative: {
        const int rows = std::abs(to.row - from.row);
        const bool downward = to.row > from.row;
        // The table entries are looked up even when this leg is not needed, so entry 0 has to
        // exist for a distance of 0.
        sendLeg(move.vertical, sequences.row[static_cast<std::size_t>(to.row)],
            (downward ? sequences.down : sequences.up)[static_cast<std::size_t>(rows)],
            downward ? sequences.down1 : sequences.up1, rows, out);
        const int columns = std::abs(to.column - from.column);
        const bool rightward = to.column > from.column;
        if (move.horizontal.way == LegWay::CarriageReturn) {
            out += sequences.carriageReturn;
            // No absolute sequence is handed over because fromLeftEdge does not choose one.
            sendLeg(fromLeftEdge(to.column), {},
                sequences.right[static_cast<std::size_t>(to.column - 1)], sequences.right1,
                to.column - 1, out);
        } else {
            sendLeg(move.horizontal, sequences.column[static_cast<std::size_t>(to.column)],
                (rightward ? sequences.right : sequences.left)[static_cast<std::size_t>(columns)],
                rightward ? sequences.right1 : sequences.left1, columns, out);
        }
        break;
    }
    case MoveWay::Reprint:
        for (int c = from.column; c < to.column; ++c)
            characters.append(out, wanted[static_cast<std::size_t>(c - 1)].character);
        break;
    }
}

void TerminalPainter::sendLeg(const Leg& leg, const std::string& absolute,
    const std::string& counted, const std::string& one, int times, std::string& out)
{
    switch (leg.way) {
    case LegWay::None:
    // Nothing is sent here for a carriage return: sendMove sends it itself, followed by the leg
    // from the left edge.
    case LegWay::CarriageReturn:
        break;
    case LegWay::Absolute:
        out += absolute;
        break;
    case LegWay::Counted:
        out += counted;
        break;
    case LegWay::OneByOne:
        for (int i = 0; i < times; ++i)
            out += one;
        break;
    }
}

int TerminalPainter::moveCost(const RowState& state, const Row& wanted, Position to) const
{
    return cheapestMove(state, wanted, to).cost;
}

// The one step that both moves and notes the new place, so the model's cursor keeps up with the
// bytes.
void TerminalPainter::sendCursor(
    RowState& state, const Row& wanted, Position to, std::string& out) const
{
    sendMove(cheapestMove(state, wanted, to), state, wanted, to, out);
    state.cursor = to;
}

bool TerminalPainter::needsDrawing(
    const RowState& state, const Row& wanted, int row, int column) const
{
    const Painted& cell = wanted[static_cast<std::size_t>(column - 1)];
    const Painted& there = state.cells[static_cast<std::size_t>(column - 1)];
    // A shown character of 0 matches nothing, so such a cell is drawn whatever is wanted there.
    const bool same = there.character != 0
        && (isBlank(cell.character, cell.look) && isBlank(there.character, there.look)
                ? there.look.background == cell.look.background
                : there.character == cell.character && there.look == cell.look);
    // Where the last cell's character would scroll the screen, it is left out.
    const bool wouldScroll = row == terminalRows && column == terminalColumns
        && sequences.autoMargins && !sequences.wrapGlitch;
    // A cell left out for scrolling stays different in the model, so its row is looked at again at
    // each paint, at no cost in bytes. An erase can still blank it.
    return !same && !wouldScroll;
}

// Moves, sets the pen and prints, in this order: the move is chosen with the old pen, as
// cheapestEraseStart also prices it.
void TerminalPainter::drawCell(
    RowState& state, const Row& wanted, int row, int column, std::string& out) const
{
    const Painted& cell = wanted[static_cast<std::size_t>(column - 1)];
    sendCursor(state, wanted, { row, column }, out);
    sendPen(state.pen, cell, out);
    characters.append(out, cell.character);
    Painted& there = state.cells[static_cast<std::size_t>(column - 1)];
    // A blank may have been printed with a pen that differs from its look in all but the
    // background, so the pen itself is recorded.
    there = Painted { cell.character, *state.pen };
    if (!isBlank(cell.character, cell.look))
        there.look = cell.look;
    // At the terminal's last column the cursor waits to wrap, differently on each type.
    state.cursor
        = column < terminalColumns ? std::optional(Position { row, column + 1 }) : std::nullopt;
}

// Draws the cell at `column`, which must need drawing, together with like cells after it where
// that pays. Returns the last column dealt with, so the caller's loop goes on behind it; `limit`
// is the first column not to touch.
int TerminalPainter::drawRun(
    RowState& state, const Row& wanted, int row, int column, int limit, std::string& out) const
{
    const Painted& cell = wanted[static_cast<std::size_t>(column - 1)];
    const auto same = [&](const Painted& other) {
        return other.character == cell.character
            && (isBlank(cell.character, cell.look) ? isBlank(other.character, other.look)
                        && other.look.background == cell.look.background
                                                   : other.look == cell.look);
    };
    // The run reaches the last cell like it that needs drawing, past those that show it already.
    int last = column;
    for (int c = column + 1; c < limit && same(wanted[static_cast<std::size_t>(c - 1)]); ++c) {
        const bool wouldScroll = row == terminalRows && c == terminalColumns
            && sequences.autoMargins && !sequences.wrapGlitch;
        if (wouldScroll)
            break;
        if (needsDrawing(state, wanted, row, c))
            last = c;
    }
    // The number of cells including the first: columns 10 to 30 make 21. Entry 21 of the repeat
    // table completes a run of 21 once its first cell is printed.
    const std::size_t count = static_cast<std::size_t>(last - column + 1);
    if (last == column || count >= sequences.repeatLast.size()
        || sequences.repeatLast[count].empty()) {
        // Without a repeat of this length only one cell is drawn, and the caller comes back for
        // the next.
        drawCell(state, wanted, row, column, out);
        return column;
    }
    // Priced both ways by the bytes each would send.
    RowState repeated = state;
    std::string withRepeat;
    drawCell(repeated, wanted, row, column, withRepeat);
    withRepeat += sequences.repeatLast[count];
    RowState each = state;
    std::string oneByOne;
    // Cells inside the run that already show the right thing are skipped here, while a repeat
    // would print over them.
    for (int c = column; c <= last; ++c)
        if (needsDrawing(each, wanted, row, c))
            drawCell(each, wanted, row, c, oneByOne);
    // On a tie the plain characters win, with no need for the repeat sequence.
    if (oneByOne.size() <= withRepeat.size()) {
        state = each;
        out += oneByOne;
        return last;
    }
    const Painted drawn = repeated.cells[static_cast<std::size_t>(column - 1)];
    // The repeat wrote copies of the first cell, so the model takes over exactly what was recorded
    // for that one.
    for (int c = column + 1; c <= last; ++c)
        repeated.cells[static_cast<std::size_t>(c - 1)] = drawn;
    repeated.cursor
        = last < terminalColumns ? std::optional(Position { row, last + 1 }) : std::nullopt;
    state = repeated;
    out += withRepeat;
    return last;
}

// Blanks the row from `eraseFrom` on. The pen is set first because the erase fills with its
// background; the cursor does not move, so its place in the model stays as sendCursor left it.
void TerminalPainter::eraseRest(
    RowState& state, const Row& wanted, int row, int eraseFrom, std::string& out) const
{
    sendCursor(state, wanted, { row, eraseFrom }, out);
    sendPen(state.pen, wanted[static_cast<std::size_t>(eraseFrom - 1)], out);
    out += sequences.clearToEnd;
    for (int column = eraseFrom; column <= screenColumns; ++column)
        state.cells[static_cast<std::size_t>(column - 1)] = Painted { U' ', *state.pen };
}

// Returns the column to erase from, or screenColumns + 1 for no erase. The state is a copy, so
// this trial leaves the caller's untouched. With equal move and pen, ten changed blanks lose to a
// three-byte erase, while three tie with it and are printed.
int TerminalPainter::cheapestEraseStart(
    RowState state, const Row& wanted, int row, int tailStart) const
{
    // The row drawn cell by cell, and at each changed cell of the tail the price of finishing it
    // with an erase from there instead.
    std::string drawn;
    int cheapest = std::numeric_limits<int>::max();
    int start = screenColumns + 1;
    for (int column = 1; column <= screenColumns; ++column) {
        if (!needsDrawing(state, wanted, row, column))
            continue;
        if (column >= tailStart) {
            const int finish = static_cast<int>(drawn.size())
                + moveCost(state, wanted, { row, column })
                + penCost(state.pen, wanted[static_cast<std::size_t>(column - 1)])
                + static_cast<int>(sequences.clearToEnd.size());
            if (finish < cheapest) {
                cheapest = finish;
                start = column;
            }
        }
        // Jumps to the end of the run, so only the heads of runs are priced as starts. No run then
        // crosses the chosen start, and drawRow sends the same bytes up to it as were counted
        // here.
        column = drawRun(state, wanted, row, column, screenColumns + 1, drawn);
    }
    return static_cast<int>(drawn.size()) <= cheapest ? screenColumns + 1 : start;
}

// Draws the changed cells before `eraseFrom` and erases the rest. Runs are limited to that column,
// so nothing is printed that the erase is about to blank.
void TerminalPainter::drawRow(
    RowState& state, const Row& wanted, int row, int eraseFrom, std::string& out) const
{
    for (int column = 1; column < eraseFrom; ++column)
        if (needsDrawing(state, wanted, row, column))
            column = drawRun(state, wanted, row, column, eraseFrom, out);
    if (eraseFrom <= screenColumns)
        eraseRest(state, wanted, row, eraseFrom, out);
}

// Brings all rows up to date from top to bottom. Pen and cursor pass from one row to the next, so
// the price of a row depends on where the last one ended.
void TerminalPainter::drawRows(State& state, const Rows& wanted, std::string& out) const
{
    for (int row = 1; row <= screenRows; ++row) {
        const Row& want = wanted[static_cast<std::size_t>(row - 1)];
        Row& there = state.rows[static_cast<std::size_t>(row - 1)];
        bool changed = false;
        for (int column = 1; column <= screenColumns && !changed; ++column) {
            const Painted& cell = want[static_cast<std::size_t>(column - 1)];
            const Painted& now = there[static_cast<std::size_t>(column - 1)];
            changed = now.character != cell.character
                || (isBlank(cell.character, cell.look) ? now.look.background != cell.look.background
                                                       : now.look != cell.look);
        }
        // Skips the copying and pricing below for an unchanged row, the usual case when little was
        // typed.
        if (!changed)
            continue;
        const RowState before { there, state.pen, state.cursor };
        // A closing run of blanks may be erased instead, from any of its cells that changed.
        int tailStart = screenColumns + 1;
        const Painted& last = want[screenColumns - 1];
        if (isBlank(last.character, last.look) && canErase(last.look))
            while (tailStart > 1) {
                // Index tailStart - 2 is the cell just left of the tail. If column 70 is the last
                // one with a character, the walk stops with tailStart at 71.
                const Painted& cell = want[static_cast<std::size_t>(tailStart - 2)];
                if (!isBlank(cell.character, cell.look)
                    || cell.look.background != last.look.background)
                    break;
                --tailStart;
            }
        const int eraseFrom = tailStart <= screenColumns
            ? cheapestEraseStart(before, want, row, tailStart)
            : screenColumns + 1;
        RowState done = before;
        drawRow(done, want, row, eraseFrom, out);
        there = done.cells;
        state.pen = done.pen;
        state.cursor = done.cursor;
    }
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
        bool changed = false;
        for (int column = 1; column <= screenColumns; ++column) {
            const Cell& cell = screen.cell(row, column);
            Painted& painted
                = wanted[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
            painted = Painted { cell.character,
                looks[static_cast<std::size_t>(static_cast<int>(cell.foreground) * colourCount
                    + static_cast<int>(cell.background))] };
            // Only spaces are counted, as only they can be left to the clear without printing
            // anything.
            if (cell.character == U' ')
                ++backgrounds[static_cast<std::size_t>(cell.background)];
            const Painted& there = shown.rows[static_cast<std::size_t>(row - 1)]
                                             [static_cast<std::size_t>(column - 1)];
            changed = changed || there.character != painted.character
                || (isBlank(painted.character, painted.look)
                        ? there.look.background != painted.look.background
                        : there.look != painted.look);
        }
        changedRows += changed;
    }
    std::string out;
    // A screen mostly new may cost less cleared, in the colour most of its blanks have, and
    // drawn on the blank.
    const auto common
        = std::max_element(backgrounds.begin(), backgrounds.end()) - backgrounds.begin();
    const TerminalColour blank = looks[static_cast<std::size_t>(
        static_cast<int>(Colour::LightGrey) * colourCount + common)];
    // Pricing both ways costs two trial runs, so it is tried only from a third of the rows on: 8
    // if there were 24. A clear also reaches beyond the game, so on a larger terminal it must keep
    // the colour there, which also keeps `outside` true. A reversed blank cannot be had from a
    // clear.
    if (changedRows >= screenRows / 3 && !sequences.clearScreen.empty()
        && (sequences.backgroundErase || depth == ColourDepth::Monochrome) && !blank.reverse
        && ((terminalRows == screenRows && terminalColumns == screenColumns)
            || blank.background == outside.background)) {
        // Priced by the bytes each way would send.
        State changed = shown;
        std::string changing;
        drawRows(changed, wanted, changing);
        State fresh = shown;
        std::string clearing;
        clearAll(fresh, blank, clearing);
        drawRows(fresh, wanted, clearing);
        // Only the clear is repeated on the real model; drawRows below then makes the same bytes
        // again that were priced.
        if (clearing.size() < changing.size())
            clearAll(shown, blank, out);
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
            // Any character but a space would do here: for a blank, sendPen would set only the
            // background and leave the foreground as it was. It comes before the move, so that a
            // move by reprinting is judged with the pen then in force.
            sendPen(shown.pen,
                Painted { U'x',
                    looks[static_cast<std::size_t>(static_cast<int>(typing.foreground) * colourCount
                        + static_cast<int>(typing.background))] },
                out);
        }
        RowState state { shown.rows[static_cast<std::size_t>(place.row - 1)], shown.pen,
            shown.cursor };
        sendCursor(state, wanted[static_cast<std::size_t>(place.row - 1)], place, out);
        // The row state above is a copy, so the new place has to be noted in the model by hand.
        shown.cursor = place;
    }
    return out;
}
