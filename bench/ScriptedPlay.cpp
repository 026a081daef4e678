#include "ScriptedPlay.h"

#include "CostModel.h"
#include "app/StepLoop.h"
#include "base/Utf8.h"
#include "game/GameState.h"
#include "platform/TerminalBackend.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <vterm.h>

namespace {

// Everything the backend sent, as it arrives at the terminal's side.
struct Wire {
    // Guards `bytes`, which the reading thread appends to while takeAll searches and cuts it.
    std::mutex lock;
    std::string bytes;
    int slave = -1;

    // Everything sent so far: a marker sent after it through the same pseudo-terminal comes
    // out behind it.
    std::string takeAll()
    {
        // An OSC sequence ended by BEL. It is cut out together with what came before it, so the
        // emulator does not see it and it is not counted. The call waits until the marker arrives,
        // so the reading thread has to be running and the backend's output already flushed.
        static constexpr std::string_view marker = "\x1b]kurvimestari-bench\x07";
        [[maybe_unused]] const ssize_t written = ::write(slave, marker.data(), marker.size());
        for (;;) {
            {
                // The lock is held only for the search and let go before the sleep, or the reader
                // could not add the rest. A marker that has arrived in part is simply not found
                // yet.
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
        const std::string opening = wire.takeAll(); // what opening the terminal sent
        emulate(opening);
        const std::size_t clearAt
            = caps.clearText.empty() ? std::string::npos : opening.find(caps.clearText);
        modes = static_cast<long>(clearAt == std::string::npos ? opening.size() : clearAt);
        startDrawing = static_cast<long>(opening.size()) - modes;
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
                if (!looksSame(cellOf(shownLast, r, c), cellOf(now, r, c))) {
                    ++cells;
                    changedCell = { r, c };
                }
        if (!hasLast) {
            first.add(bytes, modelled, redrawn);
            firstWithStart.add(startDrawing + bytes, caps.clear + modelled, caps.clear + redrawn);
        } else if (screen == last)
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
        // Only a wait without a time limit makes the player think of something new. A timed wait
        // with no keys left returns false at once, without the time passing.
        if (keys.empty() && !timeout)
            answer();
        released = !keys.empty();
        return released;
    }

    std::optional<Key> takeKey() override
    {
        // One key is handed out for each successful waitForKey. A second call without a wait in
        // between gets nothing, even if more keys are queued, so keys cannot be read in a burst.
        if (!released)
            return std::nullopt;
        released = false;
        const Key key = keys.front();
        keys.erase(keys.begin());
        return key;
    }

    bool showPicture(std::string_view, std::chrono::seconds) override { return false; }

    Tally first, all, oneCell, larger, cursorOnly, unchanged, typed, newScreen, firstWithStart;
    long modes = 0;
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
        // Read before the flag is cleared for the key about to be given.
        const bool keyHadNoEffect = !changedSinceKey;
        changedSinceKey = false;
        if (!last.cursorVisible) {
            // A question that wants a particular key shows no change at another; try the
            // answers in turn, as a player would.
            static constexpr std::array tries { U' ', U'e', U'k' };
            // A key without effect moves on to the next try, and after the third it starts again:
            // attempts 0, 1, 2, 3 give space, e, k, space. Once something changes, the count goes
            // back to 0.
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
        // The first match decides, and the last branch takes whatever question is left.
        if (shows("Annappa nimi"))
            type("Penkkiurheilija", true);
        else if (shows("VALINTASI:"))
            type("2", true);
        else if (shows("Valintani :")) {
            // Training, the team, a race and the standings, again and again, with a slip of
            // the finger now and then: a Backspace on the empty line and a letter taken back.
            static constexpr std::array answers { "2", "1", "6", "2", "7", "6" };
            // Counts the closing q as well. The slips follow from the count: a lone Backspace at
            // answers 1, 6, 11 and so on, a letter taken back at 3, 10, 17, both at 31. Answer 8
            // takes entry 2 of the list, "6".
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
                // A colour that is not a palette index becomes -1, the value a Look has for a
                // colour not set.
                const auto index = [](const VTermColor& colour) {
                    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
                };
                // An empty cell has character 0 and is read as a space. Dim is copied from the
                // wanted cell, so a difference in dim alone is not noticed here.
                Shown seen { cell.chars[0] ? static_cast<char32_t>(cell.chars[0]) : U' ',
                    { index(cell.fg), index(cell.bg), cell.attrs.bold != 0,
                        cellOf(wanted, r, c).look.dim, cell.attrs.reverse != 0 } };
                if (!looksSame(seen, cellOf(wanted, r, c)))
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
    long startDrawing = 0; // what start-up sent from its clear on
};

} // namespace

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
            // Another seed plays another stretch: KURVIMESTARI_BENCH_SEED.
            const char* seed = std::getenv("KURVIMESTARI_BENCH_SEED");
            ClockRandom random(
                seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 1998);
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
            session.firstWithStart = measured.firstWithStart;
            session.modes = measured.modes;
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
