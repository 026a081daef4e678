// Measures what the terminal backend sends during a scripted game, against a cost model of the
// cheapest drawing of the same changes and against clearing the screen and drawing it anew; then
// times the real program in a pseudo-terminal and feeds it pastes. Run:
//   build-test/bin/kurvimestari_bench
// The README's Benchmark section says what every figure means.
#include "../tests/terminal/PtySession.h"
#include "app/StepLoop.h"
#include "base/Utf8.h"
#include "console/TerminalBackend.h"
#include "game/GameState.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------------------------
// The cost model: what the cheapest drawing of a change costs on a terminal type, priced with
// the type's own terminfo strings. Cursor moves at their cheapest (cup, home, hpa, vpa, cr and
// the relative moves, or reprinting cells that already show the right thing); one SGR sequence
// per colour change holding only what changes (a reset when an attribute goes off); an erase
// to the end of the row for a closing run of blanks where the terminal erases in the current
// background; and the text itself.

constexpr int unusable = 1 << 20;

struct Look {
    int foreground = -1;
    int background = -1;
    bool bold = false;
    bool dim = false;
    bool reverse = false;
    bool operator==(const Look&) const = default;
};

// One cell as the terminal shows it.
struct Shown {
    char32_t character = U' ';
    Look look;
};

using ShownScreen = std::array<Shown, screenRows * screenColumns>;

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
    static std::array<std::optional<std::array<Look, colourCount * colourCount>>, 8> known;
    std::optional<std::array<Look, colourCount * colourCount>>& cached
        = known[static_cast<std::size_t>(depth) * 2 + dim];
    if (!cached) {
    std::array<Look, colourCount * colourCount> looks;
    for (int foreground = 0; foreground < colourCount; ++foreground)
        for (int background = 0; background < colourCount; ++background) {
            const TerminalColour colour = terminalColour(
                static_cast<Colour>(foreground), static_cast<Colour>(background), depth);
            looks[static_cast<std::size_t>(foreground * colourCount + background)]
                = { colour.foreground, colour.background, colour.bold, colour.dim && dim,
                      colour.reverse };
        }
    cached = looks;
    }
    const auto& looks = *cached;
    ShownScreen shown;
    for (int r = 1; r <= screenRows; ++r)
        for (int c = 1; c <= screenColumns; ++c) {
            const Cell& cell = screen.cell(r, c);
            shown[static_cast<std::size_t>((r - 1) * screenColumns + c - 1)] = { cell.character,
                looks[static_cast<std::size_t>(static_cast<int>(cell.foreground) * colourCount
                    + static_cast<int>(cell.background))] };
        }
    return shown;
}

struct Capabilities {
    ColourDepth depth = ColourDepth::Monochrome;
    bool bce = false;
    bool dimWithColour = true;
    std::array<int, screenRows * screenColumns> cup {};
    std::array<int, screenColumns + 1> hpa {}, cuf {}, cub {};
    std::array<int, screenRows + 1> vpa {}, cud {}, cuu {};
    int cuf1 = unusable, cub1 = unusable, cud1 = unusable, cuu1 = unusable;
    int cr = unusable, home = unusable, el = unusable, clear = unusable;
    int civis = 0, cnorm = 0;
    std::array<std::string, 256> foreground, background; // SGR parameters of each colour
    std::string clearLook; // what the clear leaves: the colours of curses' pair 0
};

int lengthOf(const char* text)
{
    if (!text || text == reinterpret_cast<const char*>(-1))
        return unusable;
    std::string_view view(text);
    int length = 0;
    for (std::size_t i = 0; i < view.size(); ++i) {
        if (view.compare(i, 2, "$<") == 0) { // padding, which these terminals do not need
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

std::optional<Capabilities> readCapabilities(const std::string& term, int fd)
{
    int error = 0;
    if (setupterm(term.c_str(), fd, &error) != OK)
        return std::nullopt;
    Capabilities caps;
    caps.depth = colourDepthFor(std::max(tigetnum(const_cast<char*>("colors")), 0));
    caps.bce = tigetflag(const_cast<char*>("bce")) > 0;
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
    const char* cud1 = capability("cud1");
    caps.cud1 = has(cud1) && std::string_view(cud1) != "\n" ? lengthOf(cud1) : unusable;
    caps.cuu1 = lengthOf(capability("cuu1"));
    caps.cr = lengthOf(capability("cr"));
    caps.home = lengthOf(capability("home"));
    caps.el = lengthOf(capability("el"));
    caps.clear = lengthOf(capability("clear"));
    caps.civis = has(capability("civis")) ? lengthOf(capability("civis")) : 0;
    caps.cnorm = has(capability("cnorm")) ? lengthOf(capability("cnorm")) : 0;
    for (int colour = 0; colour < 256; ++colour) {
        caps.foreground[static_cast<std::size_t>(colour)] = sgrParameters("setaf", colour);
        caps.background[static_cast<std::size_t>(colour)] = sgrParameters("setab", colour);
    }
    del_curterm(cur_term);
    cur_term = nullptr;
    return caps;
}

struct Position {
    int row, column;
    bool operator==(const Position&) const = default;
};

struct ModelTerminal {
    ShownScreen cells;
    std::optional<Look> pen; // nothing: not known
    std::optional<Position> cursor;
    bool cursorVisible = true;
};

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
    int best = std::min(caps.hpa[static_cast<std::size_t>(to)],
        caps.cr + (to > 1 ? std::min(caps.cuf[static_cast<std::size_t>(to - 1)], (to - 1) * caps.cuf1) : 0));
    if (to > from)
        return std::min({ best, caps.cuf[static_cast<std::size_t>(n)], n * caps.cuf1 });
    return std::min({ best, caps.cub[static_cast<std::size_t>(n)], n * caps.cub1 });
}

int moveCost(const Capabilities& caps, const std::optional<Position>& from, Position to)
{
    if (from == to)
        return 0;
    int best = caps.cup[static_cast<std::size_t>((to.row - 1) * screenColumns + to.column - 1)];
    if (to == Position { 1, 1 })
        best = std::min(best, caps.home);
    if (from)
        best = std::min(
            best, vertical(caps, from->row, to.row) + horizontal(caps, from->column, to.column));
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
    const bool reset = !pen || (pen->bold && !wanted.bold) || (pen->dim && !wanted.dim)
        || (pen->reverse && !wanted.reverse);
    std::vector<std::string> parts;
    if (reset)
        parts.push_back("0");
    const Look from = reset ? Look {} : *pen;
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
    pen = wanted;
    return cost;
}

int textCost(char32_t character)
{
    std::string bytes;
    appendUtf8(bytes, character);
    return static_cast<int>(bytes.size());
}

const Shown& at(const ShownScreen& cells, int row, int column)
{
    return cells[static_cast<std::size_t>((row - 1) * screenColumns + column - 1)];
}

bool printsWithPen(const Shown& cell, const std::optional<Look>& pen)
{
    if (!pen)
        return false;
    if (isBlank(cell))
        return pen->background == cell.look.background && !pen->reverse;
    return *pen == cell.look;
}

// Draws the changed cells of one row, and erases from `eraseFrom` on if that is within the row.
int rowCost(const Capabilities& caps, ModelTerminal& term, const ShownScreen& wanted, int row,
    int eraseFrom)
{
    int cost = 0;
    for (int column = 1; column < eraseFrom; ++column) {
        const Shown& cell = at(wanted, row, column);
        if (looksSame(at(term.cells, row, column), cell))
            continue;
        int move = moveCost(caps, term.cursor, { row, column });
        if (term.cursor && term.cursor->row == row && term.cursor->column < column) {
            int reprint = 0;
            for (int gap = term.cursor->column; gap < column && reprint < move; ++gap) {
                const Shown& between = at(wanted, row, gap);
                reprint = printsWithPen(between, term.pen) ? reprint + textCost(between.character)
                                                           : unusable;
            }
            move = std::min(move, reprint);
        }
        cost += move + colourCost(caps, term.pen, cell.look, isBlank(cell))
            + textCost(cell.character);
        term.cells[static_cast<std::size_t>((row - 1) * screenColumns + column - 1)] = cell;
        term.cursor = column < screenColumns ? std::optional(Position { row, column + 1 })
                                             : std::nullopt;
    }
    if (eraseFrom <= screenColumns) {
        const Shown& blank = at(wanted, row, eraseFrom);
        cost += moveCost(caps, term.cursor, { row, eraseFrom })
            + colourCost(caps, term.pen, blank.look, true) + caps.el;
        term.cursor = Position { row, eraseFrom };
        for (int column = eraseFrom; column <= screenColumns; ++column)
            term.cells[static_cast<std::size_t>((row - 1) * screenColumns + column - 1)] = blank;
    }
    return cost;
}

// Drawing the changes of `screen` over what `term` shows.
int changeCost(const Capabilities& caps, ModelTerminal& term, const Screen& screen)
{
    const ShownScreen wanted = shownScreen(screen, caps.depth, caps.dimWithColour);
    // Without bce an erase leaves the terminal's own background, which only monochrome uses.
    const bool canErase = caps.el < unusable && (caps.bce || caps.depth == ColourDepth::Monochrome);
    int cost = 0;
    for (int row = 1; row <= screenRows; ++row) {
        int firstChanged = 0;
        for (int column = screenColumns; column >= 1; --column)
            if (!looksSame(at(term.cells, row, column), at(wanted, row, column)))
                firstChanged = column;
        if (firstChanged == 0)
            continue;
        ModelTerminal printed = term;
        int best = rowCost(caps, printed, wanted, row, screenColumns + 1);
        ModelTerminal bestTerm = printed;
        // A closing run of blanks may be erased instead, from any changed cell within it.
        const Shown& last = at(wanted, row, screenColumns);
        for (int from = screenColumns; canErase && from >= 1 && isBlank(at(wanted, row, from))
             && at(wanted, row, from).look.background == last.look.background;
             --from) {
            if (looksSame(at(term.cells, row, from), at(wanted, row, from)))
                continue;
            ModelTerminal erased = term;
            const int withErase = rowCost(caps, erased, wanted, row, from);
            if (withErase < best) {
                best = withErase;
                bestTerm = erased;
            }
        }
        cost += best;
        term = bestTerm;
    }
    if (screen.cursorVisible) {
        const Position place { screen.cursorRow, std::min(screen.cursorColumn, screenColumns) };
        cost += moveCost(caps, term.cursor, place);
        term.cursor = place;
        if (!term.cursorVisible)
            cost += caps.cnorm;
    } else if (term.cursorVisible) {
        cost += caps.civis;
    }
    term.cursorVisible = screen.cursorVisible;
    return cost;
}

// Clearing the whole screen in black and drawing all of it anew; the terminal as left.
int redrawInto(const Capabilities& caps, ModelTerminal& term, const Screen& screen)
{
    const TerminalColour black = terminalColour(Colour::LightGrey, Colour::Black, caps.depth);
    int cost = colourCost(caps, term.pen,
                   { black.foreground, black.background, false, false, false }, true)
        + caps.clear;
    term.cells.fill(Shown { U' ', *term.pen });
    term.cursor = Position { 1, 1 };
    return cost + changeCost(caps, term, screen);
}

int redrawCost(const Capabilities& caps, const ModelTerminal& term, const Screen& screen)
{
    ModelTerminal cleared = term;
    return redrawInto(caps, cleared, screen);
}

// The cheapest drawing of `screen` over what `term` shows, as the model prices it: the changes
// alone, or (where a clear fills in the current background) all of it on a cleared screen.
int modelCost(const Capabilities& caps, ModelTerminal& term, const Screen& screen)
{
    ModelTerminal changed = term;
    const int changing = changeCost(caps, changed, screen);
    ModelTerminal cleared = term;
    if ((caps.bce || caps.depth == ColourDepth::Monochrome) && caps.clear < unusable) {
        if (const int clearing = redrawInto(caps, cleared, screen); clearing < changing) {
            term = cleared;
            return clearing;
        }
    }
    term = changed;
    return changing;
}

// What ncurses' clear at start leaves: blanks in white on black of the terminal's first eight.
ModelTerminal clearedTerminal(const Capabilities& caps)
{
    ModelTerminal term;
    const Look pairZero = caps.depth == ColourDepth::Monochrome ? Look {} : Look { 7, 0 };
    term.cells.fill(Shown { U' ', pairZero });
    term.cursor = Position { 1, 1 };
    return term;
}

// ---------------------------------------------------------------------------------------------
// The backend in this process, on a pseudo-terminal whose other side an emulator reads.

// Everything the backend sent, as it arrives at the terminal's side.
struct Wire {
    std::mutex lock;
    std::string bytes;
    int slave = -1;

    // Everything sent so far: a marker sent after it through the same pseudo-terminal comes
    // out behind it.
    std::string takeAll()
    {
        static constexpr std::string_view marker = "\x1b]kurvimestari-bench\x07";
        [[maybe_unused]] const ssize_t written = ::write(slave, marker.data(), marker.size());
        for (;;) {
            {
                std::lock_guard guard(lock);
                if (const std::size_t at = bytes.find(marker); at != std::string::npos) {
                    std::string sent = bytes.substr(0, at);
                    bytes.erase(0, at + marker.size());
                    return sent;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }
};

// A table row: presents of one kind, what they sent and what the model says.
struct Tally {
    long count = 0;
    long sent = 0;
    long model = 0;
    long redraw = 0;
    long worst = 0; // the most any one of them sent
    long worstModel = 0;

    void add(long bytes, long modelled, long redrawn)
    {
        ++count;
        sent += bytes;
        model += modelled;
        redraw += redrawn;
        if (bytes > worst) {
            worst = bytes;
            worstModel = modelled;
        }
    }
};

// Keys from a player who answers the main menu from a list and takes every other wait with a
// key, and the screens to the real terminal backend, each weighed as it is sent.
class MeasuringBackend : public ConsoleBackend {
public:
    MeasuringBackend(TerminalBackend& terminal, Wire& wire, const Capabilities& caps)
        : terminal(terminal)
        , wire(wire)
        , caps(caps)
        , model(clearedTerminal(caps))
    {
        emulator = vterm_new(screenRows, screenColumns);
        vterm_set_utf8(emulator, 1);
        emulated = vterm_obtain_screen(emulator);
        vterm_screen_enable_altscreen(emulated, 1);
        vterm_screen_reset(emulated, 1);
        emulate(wire.takeAll()); // what opening the terminal sent
    }
    ~MeasuringBackend() override { vterm_free(emulator); }

    void present(const Screen& screen) override
    {
        const long modelled = modelCost(caps, model, screen);
        const long redrawn = redrawCost(caps, lastModel, screen);
        lastModel = model;
        terminal.present(screen);
        const std::string sent = wire.takeAll();
        emulate(sent);
        const long bytes = static_cast<long>(sent.size());
        ++checked;
        if (!emulatorShows(screen))
            ++wrong;

        const ShownScreen now = shownScreen(screen, caps.depth, caps.dimWithColour);
        int cells = 0;
        Position changedCell {};
        for (int r = 1; r <= screenRows; ++r)
            for (int c = 1; c <= screenColumns; ++c)
                if (!looksSame(at(shownLast, r, c), at(now, r, c))) {
                    ++cells;
                    changedCell = { r, c };
                }
        if (!hasLast)
            first.add(bytes, modelled, redrawn);
        else if (screen == last)
            unchanged.add(bytes, modelled, redrawn);
        else {
            all.add(bytes, modelled, redrawn);
            if (cells == 0)
                cursorOnly.add(bytes, modelled, redrawn);
            else if (cells == 1)
                oneCell.add(bytes, modelled, redrawn);
            else
                larger.add(bytes, modelled, redrawn);
            if (cells == 1 && last.cursorVisible && screen.cursorVisible
                && changedCell == Position { last.cursorRow, last.cursorColumn }
                && screen.cursorColumn == last.cursorColumn + 1) {
                typed.add(bytes, modelled, redrawn);
            }
            if (newScreen.count == 0 && last.rowText(1).find("RALLI SANOMAT") != std::string::npos
                && screen.rowText(23).find("Valintani :") != std::string::npos)
                newScreen.add(bytes, modelled, redrawn);
        }
        changedSinceKey = changedSinceKey || !hasLast || screen != last;
        last = screen;
        shownLast = now;
        hasLast = true;
    }

    // The player types one key at a time, each after seeing the screen.
    bool waitForKey(std::optional<std::chrono::milliseconds> timeout) override
    {
        if (keys.empty() && !timeout)
            answer();
        released = !keys.empty();
        return released;
    }

    std::optional<Key> takeKey() override
    {
        if (!released)
            return std::nullopt;
        released = false;
        const Key key = keys.front();
        keys.erase(keys.begin());
        return key;
    }

    bool showPicture(std::string_view, std::chrono::seconds) override { return false; }

    Tally first, all, oneCell, larger, cursorOnly, unchanged, typed, newScreen;
    int menuAnswers = 0;
    int checked = 0;
    int wrong = 0;
    static constexpr int answersToGive = 60;

private:
    void type(std::string_view text, bool enter)
    {
        for (char32_t c : decodeUtf8(text))
            keys.push_back(Key::text(c));
        if (enter)
            keys.push_back(Key::enter());
    }

    // What the player does at the wait now showing.
    void answer()
    {
        const bool keyHadNoEffect = !changedSinceKey;
        changedSinceKey = false;
        if (!last.cursorVisible) {
            // A question that wants a particular key shows no change at another; try the
            // answers in turn, as a player would.
            static constexpr std::array tries { U' ', U'e', U'k' };
            attempt = keyHadNoEffect ? attempt + 1 : 0;
            keys.push_back(Key::text(tries[static_cast<std::size_t>(attempt) % tries.size()]));
            return;
        }
        const auto shows = [&](std::string_view text) {
            for (int row = 1; row <= screenRows; ++row)
                if (last.rowText(row).find(text) != std::string::npos)
                    return true;
            return false;
        };
        if (shows("Annappa nimi"))
            type("Penkkiurheilija", true);
        else if (shows("VALINTASI:"))
            type("2", true);
        else if (shows("Valintani :")) {
            // Training, the team, a race and the standings, again and again, with a slip of
            // the finger now and then: a Backspace on the empty line and a letter taken back.
            static constexpr std::array answers { "2", "1", "6", "2", "7", "6" };
            const int given = menuAnswers++;
            if (given >= answersToGive) {
                type("q", true);
                return;
            }
            if (given % 5 == 1)
                keys.push_back(Key::backspace());
            if (given % 7 == 3) {
                keys.push_back(Key::text(U'x'));
                keys.push_back(Key::backspace());
            }
            type(answers[static_cast<std::size_t>(given) % answers.size()], true);
        } else
            type("3", true); // the difficulty, and any other question
    }

    void emulate(const std::string& bytes)
    {
        vterm_input_write(emulator, bytes.data(), bytes.size());
    }

    // Whether the emulated terminal shows every cell as the screen means it.
    bool emulatorShows(const Screen& screen) const
    {
        const ShownScreen wanted = shownScreen(screen, caps.depth, caps.dimWithColour);
        for (int r = 1; r <= screenRows; ++r)
            for (int c = 1; c <= screenColumns; ++c) {
                VTermScreenCell cell {};
                vterm_screen_get_cell(emulated, VTermPos { r - 1, c - 1 }, &cell);
                const auto index = [](const VTermColor& colour) {
                    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
                };
                Shown seen { cell.chars[0] ? static_cast<char32_t>(cell.chars[0]) : U' ',
                    { index(cell.fg), index(cell.bg), cell.attrs.bold != 0,
                        at(wanted, r, c).look.dim, cell.attrs.reverse != 0 } };
                if (!looksSame(seen, at(wanted, r, c)))
                    return false;
            }
        return true;
    }

    TerminalBackend& terminal;
    Wire& wire;
    const Capabilities& caps;
    ModelTerminal model;
    ModelTerminal lastModel;
    VTerm* emulator;
    VTermScreen* emulated;
    Screen last;
    ShownScreen shownLast {};
    bool hasLast = false;
    bool changedSinceKey = true;
    int attempt = 0;
    std::vector<Key> keys;
    bool released = false; // the next key is typed
};

struct Session {
    std::string term;
    Tally first, all, oneCell, larger, cursorOnly, unchanged, typed, newScreen;
    int menuAnswers = 0, raceRounds = 0, invoices = 0, news = 0;
    int checked = 0, wrong = 0;
    bool quit = false;
};

std::optional<Session> measure(const std::string& term)
{
    ::setenv("TERM", term.c_str(), 1);
    int master = -1, slave = -1;
    winsize size {};
    size.ws_row = screenRows;
    size.ws_col = screenColumns;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0)
        return std::nullopt;
    const std::optional<Capabilities> caps = readCapabilities(term, slave);
    if (!caps)
        return std::nullopt;
    Wire wire;
    wire.slave = slave;
    // The terminal's side is read all the time, so that the backend never blocks on it.
    std::atomic<bool> done { false };
    std::thread drain([&] {
        char bytes[8192];
        while (!done) {
            pollfd watched { master, POLLIN, 0 };
            if (::poll(&watched, 1, 20) <= 0)
                continue;
            const ssize_t count = ::read(master, bytes, sizeof bytes);
            if (count <= 0)
                break;
            std::lock_guard guard(wire.lock);
            wire.bytes.append(bytes, static_cast<std::size_t>(count));
        }
    });

    std::FILE* output = ::fdopen(::dup(slave), "w");
    std::FILE* input = ::fdopen(::dup(slave), "r");
    std::optional<Session> result;
    {
        std::string failure;
        std::unique_ptr<TerminalBackend> terminal
            = TerminalBackend::open(failure, TerminalStreams { input, output });
        if (terminal) {
            MeasuringBackend measured(*terminal, wire, *caps);
            Console console(measured);
            GameState state;
            ClockRandom random(1998);
            Session session;
            session.term = term;
            int steps = 0;
            try {
                runGame(console, state, random, Step::NewGame, [&](Step ran, Step) {
                    session.raceRounds += ran == Step::RaceRound;
                    session.invoices += ran == Step::WeeklyInvoice;
                    session.news += ran == Step::NewsEvent || ran == Step::FanLetter;
                    if (++steps > 100000)
                        throw InputClosed(1); // a screen that never waits
                });
                session.quit = true;
            } catch (const InputClosed&) {
            }
            session.first = measured.first;
            session.all = measured.all;
            session.oneCell = measured.oneCell;
            session.larger = measured.larger;
            session.cursorOnly = measured.cursorOnly;
            session.unchanged = measured.unchanged;
            session.typed = measured.typed;
            session.newScreen = measured.newScreen;
            session.menuAnswers = measured.menuAnswers;
            session.checked = measured.checked;
            session.wrong = measured.wrong;
            result = session;
        } else {
            std::fprintf(stderr, "kurvimestari_bench: %s\n", failure.c_str());
        }
    }
    std::fclose(output);
    std::fclose(input);
    done = true;
    drain.join();
    ::close(slave);
    ::close(master);
    return result;
}

void printRow(const char* name, const Tally& tally)
{
    if (tally.count == 0) {
        std::printf("  %-22s %6d\n", name, 0);
        return;
    }
    const double n = static_cast<double>(tally.count);
    const double sent = static_cast<double>(tally.sent) / n;
    const double model = static_cast<double>(tally.model) / n;
    const double redraw = static_cast<double>(tally.redraw) / n;
    char modelRatio[16] = "-", redrawRatio[16] = "-";
    if (tally.model > 0)
        std::snprintf(modelRatio, sizeof modelRatio, "%.2f", sent / model);
    if (tally.redraw > 0)
        std::snprintf(redrawRatio, sizeof redrawRatio, "%.2f", sent / redraw);
    std::printf("  %-22s %6ld %9.1f %9.1f %7s %9.1f %7s %9ld %9ld\n", name, tally.count, sent,
        model, modelRatio, redraw, redrawRatio, tally.worst, tally.worstModel);
}

// ---------------------------------------------------------------------------------------------
// The real program in a pseudo-terminal.

struct GameFolder {
    GameFolder()
    {
        std::string pattern
            = (std::filesystem::temp_directory_path() / "kurvimestari-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        std::filesystem::create_directory(path / "emptybin");
        // Without the picture viewer beside it or on PATH, the pictures are passed over.
        std::filesystem::copy_file(GAME_PATH, path / "kurvimestari");
    }
    ~GameFolder() { std::filesystem::remove_all(path); }

    std::unique_ptr<PtySession> start(const std::string& term = "xterm-256color") const
    {
        PtySession::Options options;
        options.environment = { "TERM=" + term, "LANG=C.UTF-8", "HOME=" + path.string(),
            "PATH=" + (path / "emptybin").string() };
        options.folder = path.string();
        return std::make_unique<PtySession>((path / "kurvimestari").string(), options);
    }

    std::filesystem::path path;
};

long peakKiB(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// The keys that lead from the start to the first main menu.
constexpr std::string_view toMainMenu = " Penkkiurheilija\r2\r3\r ";

// Milliseconds from starting the program until its first main menu is on the terminal, every
// key typed ahead at once so that only the program's own work counts.
std::optional<double> timeToMainMenu(const GameFolder& folder)
{
    const Clock::time_point start = Clock::now();
    auto game = folder.start();
    game->type(toMainMenu);
    if (!game->waitForRow(23, "Valintani :", 10s))
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Year {
    long peakKiB;
    double seconds;
};

// A whole year of training answers, every other wait taken by a key: the peak memory once the
// next year's first menu is there.
std::optional<Year> playYear(const GameFolder& folder)
{
    const Clock::time_point start = Clock::now();
    auto game = folder.start();
    game->type(toMainMenu);
    if (!game->waitForRow(23, "Valintani :", 10s))
        return std::nullopt;
    const bool reached = game->waitFor(
        [&] {
            if (game->rowText(6).find("/ 1999") != std::string::npos
                && game->rowText(23).find("Valintani :") != std::string::npos)
                return true;
            game->type("6\r");
            return false;
        },
        120s);
    if (!reached)
        return std::nullopt;
    const long peak = peakKiB(game->pid());
    return Year { peak, std::chrono::duration<double>(Clock::now() - start).count() };
}

struct Paste {
    std::string wait;
    double cpuSeconds;
    double wallSeconds;
    bool lineFull;
};

// A paste of `bytes` of text at the wait that `reach` leads to; the processor time the program
// takes for it.
std::optional<Paste> pasteAt(const GameFolder& folder, const std::string& wait,
    const std::function<bool(PtySession&)>& reach, std::size_t bytes)
{
    auto game = folder.start();
    if (!reach(*game))
        return std::nullopt;
    game->waitUntilQuiet(200ms);
    const long before = game->cpuTicks();
    const Clock::time_point start = Clock::now();
    std::string text;
    while (text.size() < bytes)
        text += "Rallia ajetaan taas ";
    text.resize(bytes);
    std::size_t sent = 0;
    while (sent < text.size() && Clock::now() - start < 600s) {
        sent += game->typeSome(std::string_view(text).substr(sent));
        game->waitFor([] { return false; }, 1ms);
    }
    // Keys thrown away make no output, so the paste is taken when the processor time stops.
    long ticks = game->cpuTicks();
    Clock::time_point lastBusy = Clock::now();
    while (Clock::now() - lastBusy < 300ms && Clock::now() - start < 600s) {
        game->waitFor([] { return false; }, 20ms);
        if (const long now = game->cpuTicks(); now != ticks) {
            ticks = now;
            lastBusy = Clock::now();
        }
    }
    const double wall = std::chrono::duration<double>(lastBusy - start).count();
    ticks -= before;
    return Paste { wait, static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK)),
        wall, !game->rowText(25).empty() };
}

bool toNamePrompt(PtySession& game)
{
    game.type(" ");
    return game.waitForText("Annappa nimi", 10s);
}

bool toTeamChoice(PtySession& game)
{
    game.type(" Penkkiurheilija\r");
    return game.waitForText("VALINTASI:", 10s);
}

bool toDifficulty(PtySession& game)
{
    game.type(" Penkkiurheilija\r2\r");
    return game.waitForText("RALLI SANOMAT", 10s) || game.waitForRow(15, "?", 10s);
}

bool toNewspaper(PtySession& game)
{
    game.type(" Penkkiurheilija\r2\r3\r");
    return game.waitForText("RALLI SANOMAT", 10s);
}

bool toMainMenuPrompt(PtySession& game)
{
    game.type(toMainMenu);
    return game.waitForRow(23, "Valintani :", 10s);
}

bool toSalesMenu(PtySession& game)
{
    return toMainMenuPrompt(game) && (game.type("4\r"), game.waitForText("Mitäs teet", 10s));
}

bool toRallyMarket(PtySession& game)
{
    return toMainMenuPrompt(game) && (game.type("5\r"), game.waitForText("Toimintosi", 10s));
}

bool toTeamInfoKey(PtySession& game)
{
    return toMainMenuPrompt(game) && (game.type("1\r"), game.waitFor([&] {
        return game.findRow("Valintani :") == 0;
    }));
}

} // namespace

// --check-screens: only whether every screen of the stretch comes out right on the emulated
// terminal of each type, for the test pass; exit status 1 if one does not.
int checkScreens()
{
    bool allRight = true;
    for (const std::string term : { "xterm-256color", "xterm", "linux" }) {
        const std::optional<Session> s = measure(term);
        if (!s)
            return 1;
        std::printf("%s: %d of %d screens shown right\n", term.c_str(), s->checked - s->wrong,
            s->checked);
        allRight = allRight && s->wrong == 0 && s->checked > 0;
    }
    return allRight ? 0 : 1;
}

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--check-screens")
        return checkScreens();
    std::printf("Bytes per present, sent by the backend and as the cost model prices the cheapest "
                "drawing\n(averages; \"worst\" is the most one present sent, beside its model)\n");
    bool allQuit = true;
    for (const std::string term : { "xterm-256color", "xterm", "linux" }) {
        const std::optional<Session> s = measure(term);
        if (!s)
            return 1;
        allQuit = allQuit && s->quit;
        std::printf("\n%s: %d menu answers, %d race rounds, %d invoices, %d news and letters; "
                    "%d of %d screens shown right on the emulated terminal\n",
            s->term.c_str(), s->menuAnswers, s->raceRounds, s->invoices, s->news,
            s->checked - s->wrong, s->checked);
        std::printf("  %-22s %6s %9s %9s %7s %9s %7s %9s %9s\n", "presents", "count", "sent",
            "model", "/model", "redraw", "/redraw", "worst", "its model");
        printRow("all screen changes", s->all);
        printRow("  one-cell changes", s->oneCell);
        printRow("  larger changes", s->larger);
        printRow("  cursor only", s->cursorOnly);
        printRow("  typed characters", s->typed);
        printRow("  newspaper to menu", s->newScreen);
        printRow("unchanged screen", s->unchanged);
        printRow("first screen", s->first);
    }
    std::printf("(%s)\n",
        allQuit ? "every session played through to the closing screen"
                : "a session ended early: the key script ran out");

    GameFolder folder;
    std::printf("\nThe program itself in a pseudo-terminal (xterm-256color):\n");
    if (const std::optional<double> ms = timeToMainMenu(folder))
        std::printf("  start to first main menu, keys typed ahead: %.1f ms\n", *ms);
    else
        std::printf("  start to first main menu: never reached\n");
    if (const std::optional<Year> year = playYear(folder))
        std::printf("  a whole year of training to the next year's menu: peak memory %ld KiB "
                    "(the year took %.0f ms)\n",
            year->peakKiB, year->seconds * 1000);
    else
        std::printf("  a whole year: the next year's menu never came\n");

    std::size_t pasteBytes = 1 << 20;
    if (const char* told = std::getenv("KURVIMESTARI_BENCH_PASTE_BYTES"))
        pasteBytes = std::strtoul(told, nullptr, 10);
    std::printf("\nA paste of %zu bytes of text (no Enter) at each kind of wait:\n", pasteBytes);
    std::printf("  %-32s %9s %9s %9s\n", "wait", "cpu s", "wall s", "line full");
    const std::vector<std::pair<std::string, std::function<bool(PtySession&)>>> waits {
        { "name prompt", toNamePrompt },
        { "team choice", toTeamChoice },
        { "difficulty", toDifficulty },
        { "newspaper key, then main menu", toNewspaper },
        { "main menu", toMainMenuPrompt },
        { "team info key, then main menu", toTeamInfoKey },
        { "sales menu", toSalesMenu },
        { "rally market", toRallyMarket },
    };
    for (const auto& [name, reach] : waits) {
        if (const std::optional<Paste> paste = pasteAt(folder, name, reach, pasteBytes))
            std::printf("  %-32s %9.2f %9.2f %9s\n", paste->wait.c_str(), paste->cpuSeconds,
                paste->wallSeconds, paste->lineFull ? "yes" : "no");
        else
            std::printf("  %-32s never reached\n", name.c_str());
    }
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf("\nthis benchmark, all sessions in one process: peak memory %ld KiB\n",
        usage.ru_maxrss);
    return 0;
}
