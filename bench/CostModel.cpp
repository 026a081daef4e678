#include "CostModel.h"

#include "base/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <string_view>
#include <vector>

// A reversed space shows as a block in the foreground colour, so it does not count as blank and
// its whole look matters.
bool isBlank(const Shown& cell)
{
    return cell.character == U' ' && !cell.look.reverse;
}

// Blanks look the same whatever their foreground.
bool looksSame(const Shown& a, const Shown& b)
{
    if (isBlank(a) && isBlank(b))
        return a.look.background == b.look.background;
    return a.character == b.character && a.look == b.look;
}

ShownScreen shownScreen(const Screen& screen, ColourDepth depth, bool dim)
{
    // The looks of the colour pairs are worked out once for each depth and dim setting and kept
    // for later calls. The slot is depth * 2 + dim, so a depth of value 2 with dim uses slot 5,
    // and eight slots serve depth values 0 to 3.
    static std::array<std::optional<std::array<Look, colourCount * colourCount>>, 8> known;
    std::optional<std::array<Look, colourCount* colourCount>>& cached
        = known[static_cast<std::size_t>(depth) * 2 + dim];
    if (!cached) {
        std::array<Look, colourCount * colourCount> looks;
        for (int foreground = 0; foreground < colourCount; ++foreground)
            for (int background = 0; background < colourCount; ++background) {
                const TerminalColour mapped = terminalColour(
                    static_cast<Colour>(foreground), static_cast<Colour>(background), depth);
                const TerminalColour colour = dim ? mapped : undimmed(mapped);
                looks[static_cast<std::size_t>(foreground * colourCount + background)]
                    = { colour.foreground, colour.background, colour.bold, colour.dim,
                          colour.reverse };
            }
        cached = looks;
    }
    const auto& looks = *cached;
    ShownScreen shown;
    for (int r = 1; r <= screenRows; ++r)
        for (int c = 1; c <= screenColumns; ++c) {
            const Cell& cell = screen.cell(r, c);
            // The index has to be built just as when the table was filled: foreground times
            // colourCount, plus background.
            shown[static_cast<std::size_t>((r - 1) * screenColumns + c - 1)] = { cell.character,
                looks[static_cast<std::size_t>(static_cast<int>(cell.foreground) * colourCount
                    + static_cast<int>(cell.background))] };
        }
    return shown;
}

namespace {

// Counts the bytes of a terminfo string that are really sent. Null and -1 are tigetstr's two
// failures (absent, and not a string capability); they give unusable, so that a later min passes
// over them. "\x1b[H$<5>" gives 3.
int lengthOf(const char* text)
{
    if (!text || text == reinterpret_cast<const char*>(-1))
        return unusable;
    std::string_view view(text);
    int length = 0;
    for (std::size_t i = 0; i < view.size(); ++i) {
        if (view.compare(i, 2, "$<") == 0) { // padding, which these terminals do not need
            // Jumps to the closing '>', which the loop's ++i then steps over. Padding without an
            // end finishes the count.
            i = view.find('>', i);
            if (i == std::string_view::npos)
                break;
            continue;
        }
        ++length;
    }
    return length;
}

const char* capability(const char* name)
{
    return tigetstr(const_cast<char*>(name));
}

bool has(const char* text)
{
    return text && text != reinterpret_cast<const char*>(-1);
}

int withParameter(const char* name, int value)
{
    const char* text = capability(name);
    return has(text) ? lengthOf(tiparm(text, value)) : unusable;
}

// Strips a colour sequence to the part that can be joined with others in one SGR: "\x1b[31m" has 5
// characters, and substr(2, 2) leaves "31". Anything not of the form ESC [ ... m gives an empty
// string. The sequence is copied because tiparm's next call overwrites its buffer.
std::string sgrParameters(const char* name, int colour)
{
    const char* text = capability(name);
    if (!has(text))
        return {};
    std::string sequence = tiparm(text, colour);
    if (sequence.size() < 4 || sequence.compare(0, 2, "\x1b[") != 0 || sequence.back() != 'm')
        return {};
    return sequence.substr(2, sequence.size() - 3);
}

// The sequences of a capability, each from its ESC on.
std::vector<std::string_view> escapes(std::string_view text)
{
    std::vector<std::string_view> found;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t next = std::min(text.find('\x1b', at + 1), text.size());
        found.push_back(text.substr(at, next - at));
        at = next;
    }
    return found;
}

// Of cnorm, the sequences that undo one of civis's: the same but for one character, as
// ESC [ ? 25 h is to ESC [ ? 25 l. The others set what civis leaves alone.
int showAgainLength(std::string_view show, std::string_view hide)
{
    int length = 0;
    for (const std::string_view piece : escapes(show)) {
        bool undoes = false;
        for (const std::string_view hidden : escapes(hide)) {
            int differing = 0;
            if (hidden.size() == piece.size())
                for (std::size_t i = 0; i < piece.size(); ++i)
                    differing += piece[i] != hidden[i];
            undoes = undoes || (hidden.size() == piece.size() && differing <= 1);
        }
        if (undoes)
            length += static_cast<int>(piece.size());
    }
    return length > 0 ? length : static_cast<int>(show.size());
}

// The parameters of ESC [ parameters m, or nothing.
std::string sgrOf(const std::string& sequence)
{
    if (sequence.size() < 4 || sequence.compare(0, 2, "\x1b[") != 0 || sequence.back() != 'm')
        return {};
    return sequence.substr(2, sequence.size() - 3);
}

} // namespace

std::optional<Capabilities> readCapabilities(const std::string& term, int fd)
{
    int error = 0;
    if (setupterm(term.c_str(), fd, &error) != OK)
        return std::nullopt;
    Capabilities caps;
    caps.depth = colourDepthFor(std::max(tigetnum(const_cast<char*>("colors")), 0));
    caps.bce = tigetflag(const_cast<char*>("bce")) > 0;
    caps.wrapsLate
        = tigetflag(const_cast<char*>("am")) > 0 && tigetflag(const_cast<char*>("xenl")) > 0;
    // Dim with colours, where the type cannot show it, is left out.
    caps.dimWithColour = !(caps.depth != ColourDepth::Monochrome
        && tigetnum(const_cast<char*>("ncv")) > 0 && (tigetnum(const_cast<char*>("ncv")) & 16));
    for (int r = 0; r < screenRows; ++r)
        for (int c = 0; c < screenColumns; ++c) {
            const char* cup = capability("cup");
            caps.cup[static_cast<std::size_t>(r * screenColumns + c)]
                = has(cup) ? lengthOf(tiparm(cup, r, c)) : unusable;
        }
    for (int n = 1; n <= screenColumns; ++n) {
        caps.hpa[static_cast<std::size_t>(n)] = withParameter("hpa", n - 1);
        caps.cuf[static_cast<std::size_t>(n)] = withParameter("cuf", n);
        caps.cub[static_cast<std::size_t>(n)] = withParameter("cub", n);
    }
    for (int n = 1; n <= screenRows; ++n) {
        caps.vpa[static_cast<std::size_t>(n)] = withParameter("vpa", n - 1);
        caps.cud[static_cast<std::size_t>(n)] = withParameter("cud", n);
        caps.cuu[static_cast<std::size_t>(n)] = withParameter("cuu", n);
    }
    caps.cuf1 = lengthOf(capability("cuf1"));
    caps.cub1 = lengthOf(capability("cub1"));
    // A newline may come out as CR LF, so it is no move down.
    caps.cud1 = std::min(lengthOf(capability("cud1")), lengthOf(capability("ind")));
    caps.cuu1 = std::min(lengthOf(capability("cuu1")), lengthOf(capability("ri")));
    caps.cr = lengthOf(capability("cr"));
    caps.nel = lengthOf(capability("nel"));
    caps.rep.fill(unusable);
    if (const char* rep = capability("rep"); has(rep))
        for (int n = 2; n <= screenColumns; ++n) {
            const std::string_view sequence = tiparm(rep, 'x', n);
            if (sequence.size() > 1 && sequence[0] == 'x'
                && sequence.find('x', 1) == std::string_view::npos)
                caps.rep[static_cast<std::size_t>(n)] = lengthOf(sequence.data() + 1);
        }
    caps.home = lengthOf(capability("home"));
    caps.el = lengthOf(capability("el"));
    caps.el1 = lengthOf(capability("el1"));
    caps.clear = lengthOf(capability("clear"));
    if (has(capability("clear")))
        caps.clearText = capability("clear");
    caps.civis = has(capability("civis")) ? lengthOf(capability("civis")) : 0;
    caps.cnorm = has(capability("cnorm")) ? lengthOf(capability("cnorm")) : 0;
    caps.cnormAgain = caps.civis > 0 && caps.cnorm > 0
        ? showAgainLength(capability("cnorm"), capability("civis"))
        : 0;
    if (has(capability("Cs")) && has(capability("Cr")))
        caps.cursorColour = lengthOf(tiparm(capability("Cs"), "#aaaaaa"));
    for (int colour = 0; colour < 256; ++colour) {
        caps.foreground[static_cast<std::size_t>(colour)] = sgrParameters("setaf", colour);
        caps.background[static_cast<std::size_t>(colour)] = sgrParameters("setab", colour);
    }
    del_curterm(cur_term);
    cur_term = nullptr;
    return caps;
}

Capabilities capabilitiesOf(const TerminalSequences& s, ColourDepth depth)
{
    const auto length = [](const std::string& sequence) {
        return sequence.empty() ? unusable : static_cast<int>(sequence.size());
    };
    Capabilities caps;
    caps.depth = depth;
    caps.bce = s.backgroundErase;
    caps.wrapsLate = s.autoMargins && s.wrapGlitch;
    caps.dimWithColour = !s.dim.empty();
    for (std::size_t i = 0; i < caps.cup.size(); ++i)
        caps.cup[i] = length(s.cursorAddress[i]);
    for (std::size_t n = 1; n <= screenColumns; ++n) {
        caps.hpa[n] = length(s.column[n]);
        caps.cuf[n] = length(s.right[n]);
        caps.cub[n] = length(s.left[n]);
    }
    for (std::size_t n = 1; n <= screenRows; ++n) {
        caps.vpa[n] = length(s.row[n]);
        caps.cud[n] = length(s.down[n]);
        caps.cuu[n] = length(s.up[n]);
    }
    caps.cuf1 = length(s.right1);
    caps.cub1 = length(s.left1);
    caps.cud1 = length(s.down1);
    caps.cuu1 = length(s.up1);
    caps.cr = length(s.carriageReturn);
    caps.home = length(s.home);
    caps.el = length(s.clearToEnd);
    caps.el1 = length(s.clearToStart);
    caps.clear = length(s.clearScreen);
    caps.clearText = s.clearScreen;
    caps.rep.fill(unusable);
    for (std::size_t n = 2; n < s.repeatLast.size() && n <= screenColumns; ++n)
        caps.rep[n] = length(s.repeatLast[n]);
    if (!s.hideCursor.empty() && !s.showCursor.empty()) {
        caps.civis = static_cast<int>(s.hideCursor.size());
        caps.cnorm = static_cast<int>(s.showCursor.size());
        caps.cnormAgain = showAgainLength(s.showCursor, s.hideCursor);
    }
    caps.cursorColour = static_cast<int>(s.cursorColour.size());
    for (std::size_t colour = 0; colour < s.foreground.size() && colour < 256; ++colour) {
        caps.foreground[colour] = sgrOf(s.foreground[colour]);
        caps.background[colour] = sgrOf(s.background[colour]);
    }
    return caps;
}

namespace {

// Takes the cheapest of going straight to the row, one move with a count, and n single steps. From
// row 3 to row 5, with vpa and cud at 4 bytes and cud1 at 1, that is 2.
int vertical(const Capabilities& caps, int from, int to)
{
    if (from == to)
        return 0;
    const int n = std::abs(to - from);
    const int vpa = caps.vpa[static_cast<std::size_t>(to)];
    if (to > from)
        return std::min({ vpa, caps.cud[static_cast<std::size_t>(n)], n * caps.cud1 });
    return std::min({ vpa, caps.cuu[static_cast<std::size_t>(n)], n * caps.cuu1 });
}

int horizontal(const Capabilities& caps, int from, int to)
{
    if (from == to)
        return 0;
    const int n = std::abs(to - from);
    // The way over cr costs the same from anywhere in the row: with cr at 1 byte and cuf1 at 3,
    // column 2 costs at most 4. Column 1 needs nothing after the cr.
    int best = std::min(caps.hpa[static_cast<std::size_t>(to)],
        caps.cr
            + (to > 1 ? std::min(caps.cuf[static_cast<std::size_t>(to - 1)], (to - 1) * caps.cuf1)
                      : 0));
    if (to > from)
        return std::min({ best, caps.cuf[static_cast<std::size_t>(n)], n * caps.cuf1 });
    return std::min({ best, caps.cub[static_cast<std::size_t>(n)], n * caps.cub1 });
}

} // namespace

int moveCost(const Capabilities& caps, const std::optional<Position>& from, Position to)
{
    if (from == to)
        return 0;
    int best = caps.cup[static_cast<std::size_t>((to.row - 1) * screenColumns + to.column - 1)];
    if (to == Position { 1, 1 })
        best = std::min(best, caps.home);
    if (from && from->column > 0)
        best = std::min(
            best, vertical(caps, from->row, to.row) + horizontal(caps, from->column, to.column));
    if (from && to.row == from->row + 1 && to.column == 1)
        best = std::min(best, caps.nel);
    return best;
}

// One SGR sequence from the pen to `wanted`; a blank needs only its background.
int colourCost(const Capabilities& caps, std::optional<Look>& pen, Look wanted, bool blank)
{
    if (blank && pen) {
        Look kept = *pen;
        kept.background = wanted.background;
        kept.reverse = wanted.reverse;
        wanted = kept;
    }
    if (pen == wanted)
        return 0;
    // The length of ESC [ ... m with `parts` so far, from what they leave of the pen.
    const auto sequence = [&](std::vector<std::string> parts, const Look& from) {
        if (wanted.bold && !from.bold)
            parts.push_back("1");
        if (wanted.dim && !from.dim)
            parts.push_back("2");
        if (wanted.reverse && !from.reverse)
            parts.push_back("7");
        if (wanted.foreground >= 0 && wanted.foreground != from.foreground)
            parts.push_back(caps.foreground[static_cast<std::size_t>(wanted.foreground)]);
        if (wanted.background >= 0 && wanted.background != from.background)
            parts.push_back(caps.background[static_cast<std::size_t>(wanted.background)]);
        int cost = 3 + static_cast<int>(parts.size()) - 1;
        for (const std::string& part : parts)
            cost += static_cast<int>(part.size());
        return cost;
    };
    const bool boldOff = pen && ((pen->bold && !wanted.bold) || (pen->dim && !wanted.dim));
    const bool reverseOff = pen && pen->reverse && !wanted.reverse;
    int cost = (!pen || boldOff || reverseOff) ? sequence({ "0" }, Look {}) : sequence({}, *pen);
    if ((boldOff || reverseOff) && caps.depth != ColourDepth::Monochrome) {
        Look kept = *pen;
        std::vector<std::string> parts;
        if (boldOff) {
            parts.push_back("22");
            kept.bold = kept.dim = false;
        }
        if (reverseOff) {
            parts.push_back("27");
            kept.reverse = false;
        }
        cost = std::min(cost, sequence(parts, kept));
    }
    pen = wanted;
    return cost;
}

int textCost(char32_t character)
{
    std::string bytes;
    appendUtf8(bytes, character);
    return static_cast<int>(bytes.size());
}

const Shown& cellOf(const ShownScreen& cells, int row, int column)
{
    return cells[static_cast<std::size_t>((row - 1) * screenColumns + column - 1)];
}

namespace {

// Tells whether the cell comes out right with no colour sequence before it. A blank needs the
// pen's reverse off, as it would otherwise show the foreground.
bool printsWithPen(const Shown& cell, const std::optional<Look>& pen)
{
    if (!pen)
        return false;
    if (isBlank(cell))
        return pen->background == cell.look.background && !pen->reverse;
    return *pen == cell.look;
}

// Printing the cells of `row` from `from` up to `to` again, as they are shown already.
int reprintCost(const ModelTerminal& term, const ShownScreen& wanted, int row, int from, int to)
{
    int cost = 0;
    for (int c = from; c < to && cost < unusable; ++c) {
        const Shown& cell = cellOf(wanted, row, c);
        cost = printsWithPen(cell, term.pen) && looksSame(cellOf(term.cells, row, c), cell)
            ? cost + textCost(cell.character)
            : unusable;
    }
    return cost;
}

// Taking the cursor to `to`: by a move, or by a vertical move (or none) and reprinting the
// cells on the way there from where the cursor is or from the row's start.
int reachCost(
    const Capabilities& caps, const ModelTerminal& term, const ShownScreen& wanted, Position to)
{
    if (term.cursor && term.cursor->column == 0) {
        int best = moveCost(caps, std::nullopt, to);
        if (caps.wrapsLate && term.cursor->row < screenRows) {
            ModelTerminal wrapped = term;
            wrapped.cursor = Position { term.cursor->row + 1, 1 };
            best = std::min(best, caps.cr + caps.cud1 + reachCost(caps, wrapped, wanted, to));
        }
        return best;
    }
    int best = moveCost(caps, term.cursor, to);
    if (!term.cursor || best == 0)
        return best;
    const int down = vertical(caps, term.cursor->row, to.row);
    if (term.cursor->column < to.column)
        best = std::min(
            best, down + reprintCost(term, wanted, to.row, term.cursor->column, to.column));
    best = std::min(best, down + caps.cr + reprintCost(term, wanted, to.row, 1, to.column));
    if (to.row == term.cursor->row + 1)
        best = std::min(best, caps.nel + reprintCost(term, wanted, to.row, 1, to.column));
    return best;
}

// Draws the cell at `column` where the terminal shows something else.
int cellCost(
    const Capabilities& caps, ModelTerminal& term, const ShownScreen& wanted, int row, int column)
{
    const Shown& cell = cellOf(wanted, row, column);
    if (looksSame(cellOf(term.cells, row, column), cell))
        return 0;
    const int cost = reachCost(caps, term, wanted, { row, column })
        + colourCost(caps, term.pen, cell.look, isBlank(cell)) + textCost(cell.character);
    term.cells[static_cast<std::size_t>((row - 1) * screenColumns + column - 1)] = cell;
    term.cursor = Position { row, column < screenColumns ? column + 1 : 0 };
    return cost;
}

// Draws the changed cells of one row, and erases from `eraseFrom` on if that is within the row.
int rowCost(const Capabilities& caps, ModelTerminal& term, const ShownScreen& wanted, int row,
    int eraseFrom)
{
    int cost = 0;
    for (int column = 1; column < eraseFrom; ++column) {
        const Shown& cell = cellOf(wanted, row, column);
        if (looksSame(cellOf(term.cells, row, column), cell))
            continue;
        // A run of the same cell up to the last of them that changes may be the first and its
        // repeat.
        int last = column;
        for (int c = column + 1; c < eraseFrom && looksSame(cellOf(wanted, row, c), cell); ++c)
            if (!looksSame(cellOf(term.cells, row, c), cell))
                last = c;
        ModelTerminal each = term;
        int oneByOne = 0;
        for (int c = column; c <= last; ++c)
            oneByOne += cellCost(caps, each, wanted, row, c);
        const int repeat = caps.rep[static_cast<std::size_t>(last - column + 1)];
        ModelTerminal repeated = term;
        const int withRepeat
            = last > column ? cellCost(caps, repeated, wanted, row, column) + repeat : unusable;
        if (withRepeat < oneByOne) {
            for (int c = column + 1; c <= last; ++c)
                repeated.cells[static_cast<std::size_t>((row - 1) * screenColumns + c - 1)] = cell;
            // Where a repeat ends next to the last column, emulators differ on where the cursor
            // is (libvterm takes it to wait to wrap).
            if (last == screenColumns - 1)
                repeated.cursor.reset();
            else
                repeated.cursor = Position { row, last < screenColumns ? last + 1 : 0 };
            term = repeated;
            cost += withRepeat;
        } else {
            term = each;
            cost += oneByOne;
        }
        column = last;
    }
    if (eraseFrom <= screenColumns) {
        const Shown& blank = cellOf(wanted, row, eraseFrom);
        cost += reachCost(caps, term, wanted, { row, eraseFrom })
            + colourCost(caps, term.pen, blank.look, true) + caps.el;
        term.cursor = Position { row, eraseFrom };
        for (int column = eraseFrom; column <= screenColumns; ++column)
            term.cells[static_cast<std::size_t>((row - 1) * screenColumns + column - 1)] = blank;
    }
    return cost;
}

} // namespace

namespace {

// The row drawn at its cheapest: cell by cell, or with its closing run of blanks erased from any
// changed cell within it.
int rowBest(const Capabilities& caps, ModelTerminal& term, const ShownScreen& wanted, int row)
{
    // Without bce an erase leaves the terminal's own background, which only monochrome uses.
    const bool canErase = caps.el < unusable && (caps.bce || caps.depth == ColourDepth::Monochrome);
    ModelTerminal printed = term;
    int best = rowCost(caps, printed, wanted, row, screenColumns + 1);
    ModelTerminal bestTerm = printed;
    const Shown& last = cellOf(wanted, row, screenColumns);
    for (int from = screenColumns; canErase && from >= 1 && isBlank(cellOf(wanted, row, from))
         && cellOf(wanted, row, from).look.background == last.look.background;
         --from) {
        if (looksSame(cellOf(term.cells, row, from), cellOf(wanted, row, from)))
            continue;
        ModelTerminal erased = term;
        const int withErase = rowCost(caps, erased, wanted, row, from);
        if (withErase < best) {
            best = withErase;
            bestTerm = erased;
        }
    }
    term = bestTerm;
    return best;
}

} // namespace

// Drawing the changes of `screen` over what `term` shows.
int changeCost(const Capabilities& caps, ModelTerminal& term, const Screen& screen)
{
    const ShownScreen wanted = shownScreen(screen, caps.depth, caps.dimWithColour);
    const bool canEraseToStart
        = caps.el1 < unusable && (caps.bce || caps.depth == ColourDepth::Monochrome);
    int cost = 0;
    for (int row = 1; row <= screenRows; ++row) {
        bool changed = false;
        for (int column = 1; column <= screenColumns && !changed; ++column)
            changed = !looksSame(cellOf(term.cells, row, column), cellOf(wanted, row, column));
        if (!changed)
            continue;
        ModelTerminal bestTerm = term;
        int best = rowBest(caps, bestTerm, wanted, row);
        // An opening run of blanks may be erased back to the start from its last changed cell
        // (the cursor stays there), and the rest drawn.
        const Shown& first = cellOf(wanted, row, 1);
        int lastChanged = 0;
        for (int to = 1; canEraseToStart && to <= screenColumns && isBlank(cellOf(wanted, row, to))
             && cellOf(wanted, row, to).look.background == first.look.background;
             ++to)
            if (!looksSame(cellOf(term.cells, row, to), cellOf(wanted, row, to)))
                lastChanged = to;
        if (lastChanged > 0) {
            ModelTerminal erased = term;
            int withErase = reachCost(caps, erased, wanted, { row, lastChanged })
                + colourCost(caps, erased.pen, first.look, true) + caps.el1;
            erased.cursor = Position { row, lastChanged };
            for (int column = 1; column <= lastChanged; ++column)
                erased.cells[static_cast<std::size_t>((row - 1) * screenColumns + column - 1)]
                    = first;
            withErase += rowBest(caps, erased, wanted, row);
            if (withErase < best) {
                best = withErase;
                bestTerm = erased;
            }
        }
        cost += best;
        term = bestTerm;
    }
    if (screen.cursorVisible) {
        // Past the last column the cursor waits at the next row's start.
        const Position place = screen.cursorColumn > screenColumns && screen.cursorRow < screenRows
            ? Position { screen.cursorRow + 1, 1 }
            : Position { screen.cursorRow, std::min(screen.cursorColumn, screenColumns) };
        // The pen is made ready for what is typed next, in the look left of the cursor, so that
        // the echo of a key is the key alone.
        if (screen.cursorColumn > 1) {
            const Shown& typing = cellOf(wanted, screen.cursorRow, screen.cursorColumn - 1);
            cost += colourCost(caps, term.pen, typing.look, false);
        }
        cost += reachCost(caps, term, wanted, place);
        term.cursor = place;
    }
    if (caps.civis > 0 && caps.cnorm > 0) {
        const bool hide = term.cursorVisible && (!screen.cursorVisible || cost > wanderingDrawing);
        if (hide)
            cost += caps.civis;
        if (screen.cursorVisible && (hide || !term.cursorVisible || !term.cursorSet)) {
            cost += term.cursorSet ? caps.cnormAgain : caps.cnorm;
            term.cursorSet = true;
        }
    }
    term.cursorVisible = screen.cursorVisible;
    if (!term.cursorColoured)
        cost += caps.cursorColour;
    term.cursorColoured = true;
    return cost;
}

// Clearing the whole screen in the background of `blank` (black if none) and drawing all of it
// anew; the terminal as left.
int redrawInto(
    const Capabilities& caps, ModelTerminal& term, const Screen& screen, std::optional<Look> blank)
{
    if (!blank) {
        const TerminalColour black = terminalColour(Colour::LightGrey, Colour::Black, caps.depth);
        blank = Look { black.foreground, black.background, false, false, false };
    }
    int cost = colourCost(caps, term.pen, *blank, true) + caps.clear;
    term.cells.fill(Shown { U' ', *term.pen });
    term.cursor = Position { 1, 1 };
    return cost + changeCost(caps, term, screen);
}

// Works on a copy, so that a redraw can be priced without disturbing the caller's terminal.
int redrawCost(const Capabilities& caps, const ModelTerminal& term, const Screen& screen)
{
    ModelTerminal cleared = term;
    return redrawInto(caps, cleared, screen);
}

// The cheapest drawing of `screen` over what `term` shows, as the model prices it: the changes
// alone, or (where a clear fills in the current background) all of it on a screen cleared in
// any of the backgrounds its blanks have.
int modelCost(const Capabilities& caps, ModelTerminal& term, const Screen& screen)
{
    ModelTerminal best = term;
    int cheapest = changeCost(caps, best, screen);
    if ((caps.bce || caps.depth == ColourDepth::Monochrome) && caps.clear < unusable) {
        const ShownScreen wanted = shownScreen(screen, caps.depth, caps.dimWithColour);
        std::vector<int> tried;
        for (const Shown& cell : wanted) {
            if (!isBlank(cell)
                || std::find(tried.begin(), tried.end(), cell.look.background) != tried.end())
                continue;
            tried.push_back(cell.look.background);
            ModelTerminal cleared = term;
            if (const int clearing = redrawInto(caps, cleared, screen, cell.look);
                clearing < cheapest) {
                cheapest = clearing;
                best = cleared;
            }
        }
    }
    term = best;
    return cheapest;
}

// What ncurses' clear at start leaves: blanks in the terminal's own colours.
ModelTerminal clearedTerminal(const Capabilities&)
{
    ModelTerminal term;
    term.cells.fill(Shown { U' ', Look {} });
    term.cursor = Position { 1, 1 };
    return term;
}
