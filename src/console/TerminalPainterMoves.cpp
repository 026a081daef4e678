#include "console/TerminalPainter.h"
#include "console/TerminalPainterPrices.h"

#include <algorithm>
#include <cstdlib>

using painter::isBlank;
using painter::lengthOf;
using painter::never;

std::string TerminalPainter::penChange(
    const std::optional<TerminalColour>& current, const Painted& cell, TerminalColour& pen) const
{
    TerminalColour wanted = cell.look;
    if (isBlank(cell.character, cell.look) && current) {
        // A blank shows only its background: the rest of the pen may stay.
        wanted = *current;
        wanted.background = cell.look.background;
        wanted.reverse = false;
    }
    pen = wanted;
    if (current == wanted)
        return {};
    const bool attributeOff = current
        && ((current->bold && !wanted.bold) || (current->dim && !wanted.dim)
            || (current->reverse && !wanted.reverse));
    const bool reset = !current || attributeOff;
    if (plainSgr) {
        // One sequence from `from`, which `parameters` so far has made of the pen.
        const auto sgr = [&](std::string parameters, const TerminalColour& from) {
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
        };
        std::string fromPlain = sgr(reset ? "0" : "", reset ? TerminalColour {} : *current);
        if (!attributeOff || !sgrEndsAttributes)
            return fromPlain;
        // Ending an attribute alone keeps the colours, which a reset would have to set again.
        TerminalColour kept = *current;
        std::string ended;
        if ((kept.bold && !wanted.bold) || (kept.dim && !wanted.dim)) {
            ended = "22";
            kept.bold = kept.dim = false;
        }
        if (kept.reverse && !wanted.reverse) {
            ended += ended.empty() ? "27" : ";27";
            kept.reverse = false;
        }
        std::string fromKept = sgr(ended, kept);
        return fromKept.size() < fromPlain.size() ? fromKept : fromPlain;
    }
    const TerminalColour from = reset ? TerminalColour {} : *current;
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

TerminalPainter::Leg TerminalPainter::cheapestLeg(std::initializer_list<Leg> legs)
{
    Leg best { LegWay::None, never };
    for (const Leg& leg : legs)
        if (leg.cost < best.cost)
            best = leg;
    return best;
}

namespace {

int repeated(const std::string& one, int times)
{
    return one.empty() ? never : static_cast<int>(one.size()) * times;
}

} // namespace

int TerminalPainter::reprintCost(
    const RowState& state, const Row& wanted, int from, int to, int limit) const
{
    if (!state.pen || from > to || to - from >= limit)
        return never;
    int cost = 0;
    for (int c = from; c < to && cost < limit; ++c) {
        const Painted& cell = wanted[static_cast<std::size_t>(c - 1)];
        const Painted& there = state.cells[static_cast<std::size_t>(c - 1)];
        const bool asShown = there.character == cell.character
            && (isBlank(cell.character, cell.look)
                    ? state.pen->background == cell.look.background && !state.pen->reverse
                        && there.look.background == cell.look.background
                    : *state.pen == cell.look && there.look == cell.look);
        if (!asShown)
            return never;
        cost += characters.length(cell.character);
    }
    return cost;
}

TerminalPainter::Move TerminalPainter::cheapestMove(
    const RowState& state, const Row& wanted, Position to) const
{
    Move best { MoveWay::Stay, {}, {}, 0 };
    if (state.cursor == to)
        return best;
    best = { MoveWay::Address, {}, {},
        lengthOf(sequences.cursorAddress[static_cast<std::size_t>(
            (to.row - 1) * screenColumns + to.column - 1)]) };
    if (to == Position { 1, 1 } && lengthOf(sequences.home) < best.cost)
        best = { MoveWay::Home, {}, {}, lengthOf(sequences.home) };
    if (!state.cursor)
        return best;
    if (state.cursor->column == 0) {
        // Waiting to wrap, the cursor is taken to the next row's start by a carriage return and
        // a line feed whichever way the type wraps, and moves on from there.
        if (state.cursor->row >= terminalRows || sequences.down1 != "\n"
            || sequences.carriageReturn.empty())
            return best;
        RowState wrapped = state;
        wrapped.cursor = Position { state.cursor->row + 1, 1 };
        Move onward = cheapestMove(wrapped, wanted, to);
        onward.cost += lengthOf(sequences.carriageReturn) + 1;
        if (onward.cost < best.cost) {
            best = onward;
            best.wrapFirst = true;
        }
        return best;
    }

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
    // The row's cells on the way may be printed again as they already are, from where the
    // cursor is or from the row's start.
    const int columns = std::abs(to.column - from.column);
    const bool rightward = to.column > from.column;
    const int carriageReturn = lengthOf(sequences.carriageReturn);
    Leg horizontal;
    if (to.column != from.column) {
        horizontal = cheapestLeg({
            { LegWay::Absolute, lengthOf(sequences.column[static_cast<std::size_t>(to.column)]) },
            { LegWay::Counted,
                lengthOf((rightward ? sequences.right
                                    : sequences.left)[static_cast<std::size_t>(columns)]) },
            { LegWay::OneByOne, repeated(rightward ? sequences.right1 : sequences.left1, columns) },
            { LegWay::CarriageReturn, carriageReturn + fromLeftEdge(to.column).cost },
        });
        // Reprinting is priced only as far as it can still be cheaper; it wins a tie.
        const int limit = std::min(horizontal.cost + 1, best.cost + 1);
        horizontal = cheapestLeg({
            { LegWay::Reprint,
                rightward ? reprintCost(state, wanted, from.column, to.column, limit) : never },
            horizontal,
            { LegWay::ReturnAndReprint,
                carriageReturn + reprintCost(state, wanted, 1, to.column, limit - carriageReturn) },
        });
    }
    if (vertical.cost + horizontal.cost < best.cost)
        best = { MoveWay::Relative, vertical, horizontal, vertical.cost + horizontal.cost };
    return best;
}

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

void TerminalPainter::sendMove(
    const Move& move, const RowState& state, const Row& wanted, Position to, std::string& out) const
{
    if (move.wrapFirst) {
        out += sequences.carriageReturn + sequences.down1;
        RowState wrapped = state;
        wrapped.cursor = Position { state.cursor->row + 1, 1 };
        Move onward = move;
        onward.wrapFirst = false;
        sendMove(onward, wrapped, wanted, to, out);
        return;
    }
    const Position from = state.cursor.value_or(Position { 0, 0 });
    const auto reprint = [&](int start) {
        for (int c = start; c < to.column; ++c)
            characters.append(out, wanted[static_cast<std::size_t>(c - 1)].character);
    };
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
        sendLeg(move.vertical, sequences.row[static_cast<std::size_t>(to.row)],
            (downward ? sequences.down : sequences.up)[static_cast<std::size_t>(rows)],
            downward ? sequences.down1 : sequences.up1, rows, out);
        const int columns = std::abs(to.column - from.column);
        const bool rightward = to.column > from.column;
        switch (move.horizontal.way) {
        case LegWay::CarriageReturn:
            out += sequences.carriageReturn;
            sendLeg(fromLeftEdge(to.column), {},
                sequences.right[static_cast<std::size_t>(to.column - 1)], sequences.right1,
                to.column - 1, out);
            break;
        case LegWay::Reprint:
            reprint(from.column);
            break;
        case LegWay::ReturnAndReprint:
            out += sequences.carriageReturn;
            reprint(1);
            break;
        default:
            sendLeg(move.horizontal, sequences.column[static_cast<std::size_t>(to.column)],
                (rightward ? sequences.right : sequences.left)[static_cast<std::size_t>(columns)],
                rightward ? sequences.right1 : sequences.left1, columns, out);
        }
        break;
    }
    }
}

void TerminalPainter::sendLeg(const Leg& leg, const std::string& absolute,
    const std::string& counted, const std::string& one, int times, std::string& out)
{
    switch (leg.way) {
    case LegWay::None:
    case LegWay::CarriageReturn:
    case LegWay::Reprint:
    case LegWay::ReturnAndReprint:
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

void TerminalPainter::sendCursor(
    RowState& state, const Row& wanted, Position to, std::string& out) const
{
    sendMove(cheapestMove(state, wanted, to), state, wanted, to, out);
    state.cursor = to;
}
