#include "console/TerminalPainter.h"
#include "console/TerminalPainterPrices.h"

#include <limits>

using painter::isBlank;

bool TerminalPainter::needsDrawing(
    const RowState& state, const Row& wanted, int row, int column) const
{
    const Painted& cell = wanted[static_cast<std::size_t>(column - 1)];
    const Painted& there = state.cells[static_cast<std::size_t>(column - 1)];
    const bool same = there.character != 0
        && (isBlank(cell.character, cell.look) && isBlank(there.character, there.look)
                ? there.look.background == cell.look.background
                : there.character == cell.character && there.look == cell.look);
    // Where the last cell's character would scroll the screen, it is left out.
    const bool wouldScroll = row == terminalRows && column == terminalColumns
        && sequences.autoMargins && !sequences.wrapGlitch;
    return !same && !wouldScroll;
}

std::optional<TerminalPainter::Position> TerminalPainter::after(int row, int column) const
{
    if (column < terminalColumns)
        return Position { row, column + 1 };
    // At the terminal's last column the cursor stays, wraps at once or waits to wrap.
    if (!sequences.autoMargins)
        return Position { row, column };
    if (!sequences.wrapGlitch)
        return row < terminalRows ? std::optional(Position { row + 1, 1 }) : std::nullopt;
    return Position { row, 0 };
}

void TerminalPainter::drawCell(
    RowState& state, const Row& wanted, int row, int column, std::string& out) const
{
    const Painted& cell = wanted[static_cast<std::size_t>(column - 1)];
    sendCursor(state, wanted, { row, column }, out);
    sendPen(state.pen, cell, out);
    characters.append(out, cell.character);
    Painted& there = state.cells[static_cast<std::size_t>(column - 1)];
    there = Painted { cell.character, *state.pen };
    if (!isBlank(cell.character, cell.look))
        there.look = cell.look;
    state.cursor = after(row, column);
}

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
    const std::size_t count = static_cast<std::size_t>(last - column + 1);
    if (last == column || count >= sequences.repeatLast.size()
        || sequences.repeatLast[count].empty()) {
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
    for (int c = column; c <= last; ++c)
        if (needsDrawing(each, wanted, row, c))
            drawCell(each, wanted, row, c, oneByOne);
    if (oneByOne.size() <= withRepeat.size()) {
        state = each;
        out += oneByOne;
        return last;
    }
    const Painted drawn = repeated.cells[static_cast<std::size_t>(column - 1)];
    for (int c = column + 1; c <= last; ++c)
        repeated.cells[static_cast<std::size_t>(c - 1)] = drawn;
    // Emulators differ where a repeat ends next to the last column: libvterm takes the cursor to
    // wait to wrap there, and the next character goes to the next row.
    repeated.cursor = last == terminalColumns - 1 ? std::nullopt : after(row, last);
    state = repeated;
    out += withRepeat;
    return last;
}

void TerminalPainter::erase(
    RowState& state, const Row& wanted, int row, int column, bool toStart, std::string& out) const
{
    sendCursor(state, wanted, { row, column }, out);
    sendPen(state.pen, wanted[static_cast<std::size_t>(column - 1)], out);
    out += toStart ? sequences.clearToStart : sequences.clearToEnd;
    const int first = toStart ? 1 : column, last = toStart ? column : screenColumns;
    for (int c = first; c <= last; ++c)
        state.cells[static_cast<std::size_t>(c - 1)] = Painted { U' ', *state.pen };
}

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
        column = drawRun(state, wanted, row, column, screenColumns + 1, drawn);
    }
    return static_cast<int>(drawn.size()) <= cheapest ? screenColumns + 1 : start;
}

void TerminalPainter::drawRow(
    RowState& state, const Row& wanted, int row, int eraseFrom, std::string& out) const
{
    for (int column = 1; column < eraseFrom; ++column)
        if (needsDrawing(state, wanted, row, column))
            column = drawRun(state, wanted, row, column, eraseFrom, out);
    if (eraseFrom <= screenColumns)
        erase(state, wanted, row, eraseFrom, false, out);
}

bool TerminalPainter::rowChanged(const Row& there, const Row& wanted) const
{
    for (int column = 1; column <= screenColumns; ++column) {
        const Painted& cell = wanted[static_cast<std::size_t>(column - 1)];
        const Painted& now = there[static_cast<std::size_t>(column - 1)];
        if (now.character != cell.character
            || (isBlank(cell.character, cell.look) ? now.look.background != cell.look.background
                                                   : now.look != cell.look))
            return true;
    }
    return false;
}

void TerminalPainter::drawRowCheapest(
    RowState& state, const Row& wanted, int row, std::string& out) const
{
    // A closing run of blanks may be erased instead, from any of its cells that changed.
    int tailStart = screenColumns + 1;
    const Painted& last = wanted[screenColumns - 1];
    if (isBlank(last.character, last.look) && canErase(last.look))
        while (tailStart > 1) {
            const Painted& cell = wanted[static_cast<std::size_t>(tailStart - 2)];
            if (!isBlank(cell.character, cell.look) || cell.look.background != last.look.background)
                break;
            --tailStart;
        }
    const int eraseFrom = tailStart <= screenColumns
        ? cheapestEraseStart(state, wanted, row, tailStart)
        : screenColumns + 1;
    drawRow(state, wanted, row, eraseFrom, out);
}

void TerminalPainter::drawRows(State& state, const Rows& wanted, std::string& out) const
{
    for (int row = 1; row <= screenRows; ++row) {
        const Row& want = wanted[static_cast<std::size_t>(row - 1)];
        Row& there = state.rows[static_cast<std::size_t>(row - 1)];
        if (!rowChanged(there, want))
            continue;
        const RowState before { there, state.pen, state.cursor };
        RowState done = before;
        std::string drawn;
        drawRowCheapest(done, want, row, drawn);
        // An opening run of blanks may be erased from its last changed cell back to the start,
        // and the rest drawn from there.
        const Painted& first = want[0];
        if (isBlank(first.character, first.look) && canErase(first.look, true)) {
            int lastChanged = 0;
            for (int column = 1; column <= screenColumns; ++column) {
                const Painted& cell = want[static_cast<std::size_t>(column - 1)];
                if (!isBlank(cell.character, cell.look)
                    || cell.look.background != first.look.background)
                    break;
                if (needsDrawing(before, want, row, column))
                    lastChanged = column;
            }
            if (lastChanged > 0) {
                RowState erased = before;
                std::string erasing;
                erase(erased, want, row, lastChanged, true, erasing);
                drawRowCheapest(erased, want, row, erasing);
                if (erasing.size() < drawn.size()) {
                    done = erased;
                    drawn = std::move(erasing);
                }
            }
        }
        out += drawn;
        there = done.cells;
        state.pen = done.pen;
        state.cursor = done.cursor;
    }
}
