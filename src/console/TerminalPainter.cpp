#include "console/TerminalPainter.h"

#include "base/Utf8.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int never = std::numeric_limits<int>::max() / 4;

int utf8Length(char32_t character)
{
    return character < 0x80 ? 1 : character < 0x800 ? 2 : character < 0x10000 ? 3 : 4;
}

int lengthOf(const std::string& sequence)
{
    return sequence.empty() ? never : static_cast<int>(sequence.size());
}

// The parameters of a sequence that is plain SGR (ESC [ parameters m), or nothing.
std::optional<std::string> sgrParameters(const std::string& sequence)
{
    if (sequence.size() < 4 || sequence.compare(0, 2, "\x1b[") != 0 || sequence.back() != 'm')
        return std::nullopt;
    std::string parameters = sequence.substr(2, sequence.size() - 3);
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

TerminalSequences TerminalSequences::ansi(int colours, bool backgroundErase)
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

TerminalPainter::TerminalPainter(TerminalSequences given, ColourDepth depth)
    : sequences(std::move(given))
    , depth(depth)
{
    for (int foreground = 0; foreground < colourCount; ++foreground)
        for (int background = 0; background < colourCount; ++background)
            looks[static_cast<std::size_t>(foreground * colourCount + background)]
                = terminalColour(
                    static_cast<Colour>(foreground), static_cast<Colour>(background), depth);
    // An attribute the terminal does not show is never asked of it.
    for (TerminalColour& look : looks) {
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
    cleared(TerminalColour {});
}

void TerminalPainter::cleared(const TerminalColour& blank)
{
    outside = blank;
    for (Row& row : shown.rows)
        row.fill(Painted { U' ', blank });
    shown.pen.reset();
    shown.cursor.reset();
}

std::string TerminalPainter::release()
{
    const bool plain = shown.pen && *shown.pen == TerminalColour {};
    shown.pen.reset();
    return plain ? std::string() : plainSgr ? std::string("\x1b[0m") : sequences.reset;
}

void TerminalPainter::setSize(int rows, int columns)
{
    terminalRows = rows;
    terminalColumns = columns;
}

namespace {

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

int TerminalPainter::setPen(
    std::optional<TerminalColour>& current, const Painted& cell, std::string* out) const
{
    TerminalColour wanted = cell.look;
    if (isBlank(cell.character, cell.look) && current) {
        // A blank shows only its background: the rest of the pen may stay.
        wanted = *current;
        wanted.background = cell.look.background;
        wanted.reverse = false;
    }
    if (current == wanted)
        return 0;
    const bool reset = !current || (current->bold && !wanted.bold)
        || (current->dim && !wanted.dim) || (current->reverse && !wanted.reverse);
    const TerminalColour from = reset ? TerminalColour {} : *current;
    int cost = 0;
    if (plainSgr) {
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
        cost = static_cast<int>(parameters.size()) + 3;
        if (out)
            *out += "\x1b[" + parameters + "m";
    } else {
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
        cost = static_cast<int>(sequence.size());
        if (out)
            *out += sequence;
    }
    current = wanted;
    return cost;
}

int TerminalPainter::move(
    const RowState& state, const Row& wanted, Position to, std::string* out) const
{
    if (state.cursor == to)
        return 0;
    enum class Way { Address, Home, Relative, Reprint };
    Way way = Way::Address;
    int best = lengthOf(sequences.cursorAddress[static_cast<std::size_t>(
        (to.row - 1) * screenColumns + to.column - 1)]);
    if (to == Position { 1, 1 } && lengthOf(sequences.home) < best) {
        way = Way::Home;
        best = lengthOf(sequences.home);
    }
    const auto repeated = [](const std::string& one, int times) {
        return one.empty() ? never : static_cast<int>(one.size()) * times;
    };
    // The cheapest way along a row or a column, as [cost, how]: 0 absolute, 1 counted, 2 one by
    // one, 3 carriage return (and on).
    struct Leg {
        int cost = 0;
        int how = -1;
    };
    Leg vertical, horizontal;
    int reprint = never;
    const Position from = state.cursor.value_or(Position { 0, 0 });
    if (state.cursor) {
        const auto pick = [](std::initializer_list<int> costs) {
            Leg leg { never, -1 };
            int how = 0;
            for (int cost : costs) {
                if (cost < leg.cost)
                    leg = { cost, how };
                ++how;
            }
            return leg;
        };
        const int rows = std::abs(to.row - from.row);
        if (to.row > from.row)
            vertical = pick({ lengthOf(sequences.row[static_cast<std::size_t>(to.row)]),
                lengthOf(sequences.down[static_cast<std::size_t>(rows)]),
                repeated(sequences.down1, rows) });
        else if (to.row < from.row)
            vertical = pick({ lengthOf(sequences.row[static_cast<std::size_t>(to.row)]),
                lengthOf(sequences.up[static_cast<std::size_t>(rows)]),
                repeated(sequences.up1, rows) });
        const int columns = std::abs(to.column - from.column);
        const int toStart = to.column == 1 ? 0
                                           : std::min(lengthOf(sequences.right[static_cast<std::size_t>(to.column - 1)]),
                                               repeated(sequences.right1, to.column - 1));
        const int carriage = lengthOf(sequences.carriageReturn) + toStart;
        if (to.column > from.column)
            horizontal = pick({ lengthOf(sequences.column[static_cast<std::size_t>(to.column)]),
                lengthOf(sequences.right[static_cast<std::size_t>(columns)]),
                repeated(sequences.right1, columns), carriage });
        else if (to.column < from.column)
            horizontal = pick({ lengthOf(sequences.column[static_cast<std::size_t>(to.column)]),
                lengthOf(sequences.left[static_cast<std::size_t>(columns)]),
                repeated(sequences.left1, columns), carriage });
        if (vertical.cost + horizontal.cost < best) {
            way = Way::Relative;
            best = vertical.cost + horizontal.cost;
        }
        // Along the row, the cells on the way may be printed again as they already are.
        if (to.row == from.row && to.column > from.column && state.pen) {
            reprint = 0;
            for (int c = from.column; c < to.column && reprint < best; ++c) {
                const Painted& cell = wanted[static_cast<std::size_t>(c - 1)];
                const Painted& there = state.cells[static_cast<std::size_t>(c - 1)];
                const bool asShown = there.character == cell.character
                    && (isBlank(cell.character, cell.look)
                            ? state.pen->background == cell.look.background && !state.pen->reverse
                                && there.look.background == cell.look.background
                            : *state.pen == cell.look && there.look == cell.look);
                reprint = asShown ? reprint + utf8Length(cell.character) : never;
            }
            if (reprint < best) {
                way = Way::Reprint;
                best = reprint;
            }
        }
    }
    if (!out)
        return best;
    switch (way) {
    case Way::Address:
        *out += sequences.cursorAddress[static_cast<std::size_t>(
            (to.row - 1) * screenColumns + to.column - 1)];
        break;
    case Way::Home:
        *out += sequences.home;
        break;
    case Way::Relative: {
        const int rows = std::abs(to.row - from.row);
        const bool downward = to.row > from.row;
        switch (vertical.how) {
        case 0: *out += sequences.row[static_cast<std::size_t>(to.row)]; break;
        case 1: *out += (downward ? sequences.down : sequences.up)[static_cast<std::size_t>(rows)]; break;
        case 2:
            for (int i = 0; i < rows; ++i)
                *out += downward ? sequences.down1 : sequences.up1;
            break;
        default: break;
        }
        const int columns = std::abs(to.column - from.column);
        const bool rightward = to.column > from.column;
        switch (horizontal.how) {
        case 0: *out += sequences.column[static_cast<std::size_t>(to.column)]; break;
        case 1:
            *out += (rightward ? sequences.right : sequences.left)[static_cast<std::size_t>(columns)];
            break;
        case 2:
            for (int i = 0; i < columns; ++i)
                *out += rightward ? sequences.right1 : sequences.left1;
            break;
        case 3:
            *out += sequences.carriageReturn;
            if (to.column > 1) {
                const std::string& counted = sequences.right[static_cast<std::size_t>(to.column - 1)];
                if (lengthOf(counted) <= repeated(sequences.right1, to.column - 1))
                    *out += counted;
                else
                    for (int i = 1; i < to.column; ++i)
                        *out += sequences.right1;
            }
            break;
        default: break;
        }
        break;
    }
    case Way::Reprint:
        for (int c = from.column; c < to.column; ++c)
            appendUtf8(*out, wanted[static_cast<std::size_t>(c - 1)].character);
        break;
    }
    return best;
}

int TerminalPainter::drawRow(RowState& state, const Row& wanted, int row, int eraseFrom,
    std::string* out, int tailStart, int* erase) const
{
    int cost = 0;
    int cheapestErase = std::numeric_limits<int>::max();
    if (erase)
        *erase = screenColumns + 1;
    for (int column = 1; column < eraseFrom; ++column) {
        const Painted& cell = wanted[static_cast<std::size_t>(column - 1)];
        Painted& there = state.cells[static_cast<std::size_t>(column - 1)];
        const bool same = there.character != 0
            && (isBlank(cell.character, cell.look) && isBlank(there.character, there.look)
                    ? there.look.background == cell.look.background
                    : there.character == cell.character && there.look == cell.look);
        if (same)
            continue;
        // Where the last cell's character would scroll the screen, it is left out.
        if (row == terminalRows && column == terminalColumns && sequences.autoMargins
            && !sequences.wrapGlitch)
            continue;
        if (erase && column >= tailStart) {
            std::optional<TerminalColour> pen = state.pen;
            const int finish = cost + move(state, wanted, { row, column }, nullptr)
                + setPen(pen, cell, nullptr) + static_cast<int>(sequences.clearToEnd.size());
            if (finish < cheapestErase) {
                cheapestErase = finish;
                *erase = column;
            }
        }
        cost += move(state, wanted, { row, column }, out);
        cost += setPen(state.pen, cell, out);
        cost += utf8Length(cell.character);
        if (out)
            appendUtf8(*out, cell.character);
        there = Painted { cell.character, *state.pen };
        if (!isBlank(cell.character, cell.look))
            there.look = cell.look;
        // At the terminal's last column the cursor waits to wrap, differently on each type.
        state.cursor = column < terminalColumns ? std::optional(Position { row, column + 1 })
                                                : std::nullopt;
    }
    if (eraseFrom <= screenColumns) {
        const Painted& blank = wanted[static_cast<std::size_t>(eraseFrom - 1)];
        cost += move(state, wanted, { row, eraseFrom }, out);
        cost += setPen(state.pen, blank, out);
        cost += static_cast<int>(sequences.clearToEnd.size());
        if (out)
            *out += sequences.clearToEnd;
        for (int column = eraseFrom; column <= screenColumns; ++column)
            state.cells[static_cast<std::size_t>(column - 1)] = Painted { U' ', *state.pen };
        state.cursor = Position { row, eraseFrom };
    }
    if (erase && cost <= cheapestErase)
        *erase = screenColumns + 1;
    return cost;
}

int TerminalPainter::drawRows(State& state, const Rows& wanted, std::string* out) const
{
    int total = 0;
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
        if (!changed)
            continue;
        const RowState before { there, state.pen, state.cursor };
        // A closing run of blanks may be erased instead, from any of its cells that changed.
        int tailStart = screenColumns + 1;
        const Painted& last = want[screenColumns - 1];
        if (isBlank(last.character, last.look) && canErase(last.look))
            while (tailStart > 1) {
                const Painted& cell = want[static_cast<std::size_t>(tailStart - 2)];
                if (!isBlank(cell.character, cell.look)
                    || cell.look.background != last.look.background)
                    break;
                --tailStart;
            }
        int eraseFrom = screenColumns + 1;
        if (tailStart <= screenColumns) {
            RowState trial = before;
            drawRow(trial, want, row, screenColumns + 1, nullptr, tailStart, &eraseFrom);
        }
        RowState done = before;
        total += drawRow(done, want, row, eraseFrom, out);
        there = done.cells;
        state.pen = done.pen;
        state.cursor = done.cursor;
    }
    return total;
}

int TerminalPainter::clearAll(State& state, const TerminalColour& blank, std::string* out) const
{
    int cost = setPen(state.pen, Painted { U' ', blank }, out);
    cost += static_cast<int>(sequences.clearScreen.size());
    if (out)
        *out += sequences.clearScreen;
    for (Row& row : state.rows)
        row.fill(Painted { U' ', *state.pen });
    state.cursor = Position { 1, 1 };
    return cost;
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
            Painted& painted = wanted[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
            painted = Painted { cell.character,
                looks[static_cast<std::size_t>(static_cast<int>(cell.foreground) * colourCount
                    + static_cast<int>(cell.background))] };
            if (cell.character == U' ')
                ++backgrounds[static_cast<std::size_t>(cell.background)];
            const Painted& there = shown.rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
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
    const auto common = std::max_element(backgrounds.begin(), backgrounds.end()) - backgrounds.begin();
    const TerminalColour blank = looks[static_cast<std::size_t>(static_cast<int>(Colour::LightGrey) * colourCount + common)];
    if (changedRows >= screenRows / 3 && !sequences.clearScreen.empty()
        && (sequences.backgroundErase || depth == ColourDepth::Monochrome) && !blank.reverse
        && ((terminalRows == screenRows && terminalColumns == screenColumns)
            || blank.background == outside.background)) {
        State changed = shown;
        const int changing = drawRows(changed, wanted, nullptr);
        State fresh = shown;
        const int clearing = clearAll(fresh, blank, nullptr) + drawRows(fresh, wanted, nullptr);
        if (clearing < changing)
            clearAll(shown, blank, &out);
    }
    drawRows(shown, wanted, &out);
    if (screen.cursorVisible) {
        const Position place { screen.cursorRow, std::min(screen.cursorColumn, screenColumns) };
        // What is typed next comes in the colours of what is left of the cursor: the pen is
        // made ready for it now, so that the echo of a key is the key alone.
        if (screen.cursorColumn > 1) {
            const Cell& typing = screen.cell(screen.cursorRow, screen.cursorColumn - 1);
            setPen(shown.pen,
                Painted { U'x',
                    looks[static_cast<std::size_t>(static_cast<int>(typing.foreground) * colourCount
                        + static_cast<int>(typing.background))] },
                &out);
        }
        move(RowState { shown.rows[static_cast<std::size_t>(place.row - 1)], shown.pen, shown.cursor },
            wanted[static_cast<std::size_t>(place.row - 1)], place, &out);
        shown.cursor = place;
    }
    return out;
}
