// Measures the terminal backend on a pseudo-terminal during a scripted game: the bytes sent
// per screen change against a naive full repaint of every screen, the time to the first frame
// and the peak memory. Run: build-test/bin/kurvimestari_bench
#include "app/StepLoop.h"
#include "console/HeadlessBackend.h"
#include "console/TerminalBackend.h"
#include "game/GameState.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Bytes the terminal's side has read from the pty so far.
std::atomic<std::size_t> bytesToTerminal { 0 };
int terminalSide = -1;

// Waits until everything sent has reached the terminal's side and been counted: ncurses writes
// to the descriptor itself, so the bytes can only be counted there.
void waitUntilCounted()
{
    for (;;) {
        const std::size_t before = bytesToTerminal;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        int pending = 0;
        ::ioctl(terminalSide, FIONREAD, &pending);
        if (pending == 0 && bytesToTerminal == before)
            return;
    }
}

// What a renderer without a diff would send for a screen: home and clear, then every row
// positioned and printed with its colour escapes.
std::size_t fullRepaintBytes(const Screen& screen, ColourDepth depth)
{
    std::size_t bytes = std::char_traits<char>::length("\x1b[H\x1b[2J");
    const std::string text = plainScreen(screen, depth);
    std::size_t row = 1;
    for (std::size_t start = 0; start < text.size(); ++row) {
        const std::size_t end = text.find('\n', start);
        bytes += ("\x1b[" + std::to_string(row) + ";1H").size() + (end - start);
        start = end + 1;
    }
    return bytes + std::char_traits<char>::length("\x1b[25;80H");
}

// Keys from the script, the screen to the real terminal backend, measured at every present.
class MeasuringBackend : public ConsoleBackend {
public:
    MeasuringBackend(TerminalBackend& terminal, HeadlessBackend& script, Clock::time_point start)
        : terminal(terminal)
        , script(script)
        , start(start)
    {
    }

    void present(const Screen& screen) override
    {
        waitUntilCounted();
        const std::size_t before = bytesToTerminal;
        terminal.present(screen);
        if (presents++ == 0)
            firstFrame = Clock::now() - start;
        waitUntilCounted();
        if (changes > 0 && screen == last) {
            unchangedSent += bytesToTerminal - before;
            return;
        }
        ++changes;
        sent += bytesToTerminal - before;
        full += fullRepaintBytes(screen, terminal.colourDepth());
        last = screen;
    }
    bool waitForKey(std::optional<std::chrono::milliseconds> timeout) override
    {
        return script.waitForKey(timeout ? std::optional(std::chrono::milliseconds(0)) : timeout);
    }
    std::optional<Key> takeKey() override { return script.takeKey(); }
    bool showPicture(std::string_view, std::chrono::seconds) override { return false; }

    int presents = 0;
    int changes = 0;
    std::size_t sent = 0;
    std::size_t full = 0;
    std::size_t unchangedSent = 0; // by presents of a screen already shown: ideally none
    Clock::duration firstFrame {};

private:
    TerminalBackend& terminal;
    HeadlessBackend& script;
    Clock::time_point start;
    Screen last;
};

// A session from the start through a few screens of every kind in the main menu to the end.
void scriptSession(HeadlessBackend& script)
{
    script.pressKeys(" "); // credits
    script.typeLine("Penkkiurheilija");
    script.typeLine("2"); // team
    script.typeLine("3"); // difficulty
    script.pressKeys(" "); // newspaper
    for (int round = 0; round < 6; ++round) {
        script.typeLine("1"); // team info
        script.pressKeys(" ");
        script.typeLine("7"); // standings
        script.pressKeys(" ");
        script.typeLine("2"); // a race
        script.pressKeys("    ");
        script.typeLine("6"); // training
        script.typeLine("");
    }
    script.typeLine("q");
}

struct Result {
    std::string term;
    int presents, changes;
    std::size_t sent, full, unchangedSent;
    bool quit; // the script played through to the end of the game
    double firstFrameMs;
};

std::optional<Result> measure(const std::string& term)
{
    ::setenv("TERM", term.c_str(), 1);
    int master = -1, slave = -1;
    winsize size {};
    size.ws_row = screenRows;
    size.ws_col = screenColumns;
    if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0)
        return std::nullopt;
    terminalSide = master;
    // The terminal's side is drained all the time, so that the backend never blocks on it.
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
            bytesToTerminal += static_cast<std::size_t>(count);
        }
    });

    const Clock::time_point start = Clock::now();
    std::FILE* output = ::fdopen(::dup(slave), "w");
    std::FILE* input = ::fdopen(::dup(slave), "r");
    std::optional<Result> result;
    {
        std::string failure;
        std::unique_ptr<TerminalBackend> terminal
            = TerminalBackend::open(failure, TerminalStreams { input, output });
        if (terminal) {
            HeadlessBackend script;
            scriptSession(script);
            MeasuringBackend measured(*terminal, script, start);
            Console console(measured);
            GameState state;
            ClockRandom random(1998);
            int steps = 0;
            bool quit = false;
            try {
                runGame(console, state, random, Step::NewGame, [&](Step, Step) {
                    if (++steps > 100000)
                        throw InputClosed(1); // a screen that never waits
                });
                quit = true;
            } catch (const InputClosed&) {
            }
            result = Result { term, measured.presents, measured.changes, measured.sent,
                measured.full, measured.unchangedSent, quit,
                std::chrono::duration<double, std::milli>(measured.firstFrame).count() };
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

// The real program started in a pseudo-terminal, from a folder without the picture viewer:
// the time until its first frame is complete (its output then pauses for a second) and its
// peak memory when it is ended there.
struct ProcessResult {
    double firstFrameMs;
    long peakKiB;
};

std::optional<ProcessResult> measureProcess()
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path()
        / ("kurvimestari-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path game = folder / "kurvimestari";
    std::filesystem::copy_file(GAME_PATH, game, std::filesystem::copy_options::overwrite_existing);

    winsize size {};
    size.ws_row = screenRows;
    size.ws_col = screenColumns;
    int master = -1;
    const Clock::time_point start = Clock::now();
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
        char term[] = "TERM=xterm-256color", path[] = "PATH=/nonexistent", lang[] = "LANG=C.UTF-8";
        char* envp[] = { term, path, lang, nullptr };
        char* argv[] = { const_cast<char*>(game.c_str()), nullptr };
        ::execve(game.c_str(), argv, envp);
        ::_exit(127);
    }
    std::optional<ProcessResult> result;
    if (child > 0) {
        std::optional<Clock::time_point> lastOutput;
        char bytes[8192];
        for (;;) {
            pollfd watched { master, POLLIN, 0 };
            if (::poll(&watched, 1, 100) <= 0) {
                if (lastOutput || Clock::now() - start > std::chrono::seconds(10))
                    break;
                continue;
            }
            if (::read(master, bytes, sizeof bytes) <= 0)
                break;
            lastOutput = Clock::now();
        }
        ::kill(child, SIGTERM);
        int status = 0;
        rusage usage {};
        ::wait4(child, &status, 0, &usage);
        if (lastOutput)
            result = ProcessResult {
                std::chrono::duration<double, std::milli>(*lastOutput - start).count(),
                usage.ru_maxrss
            };
        ::close(master);
    }
    std::filesystem::remove_all(folder);
    return result;
}

} // namespace

int main()
{
    std::printf("%-16s %8s %8s %12s %12s %8s %10s %10s\n", "terminal", "presents", "changes",
        "bytes/change", "full repaint", "ratio", "unchanged", "1st frame");
    bool allQuit = true;
    for (const std::string term : { "xterm-256color", "xterm", "linux" }) {
        const std::optional<Result> r = measure(term);
        if (!r)
            return 1;
        allQuit = allQuit && r->quit;
        const double perChange = r->changes ? double(r->sent) / r->changes : 0.0;
        const double fullPerChange = r->changes ? double(r->full) / r->changes : 0.0;
        std::printf("%-16s %8d %8d %12.0f %12.0f %7.2f%% %10zu %8.2fms\n", r->term.c_str(),
            r->presents, r->changes, perChange, fullPerChange,
            fullPerChange > 0 ? 100.0 * perChange / fullPerChange : 0.0, r->unchangedSent,
            r->firstFrameMs);
    }
    std::printf("(%s)\n",
        allQuit ? "every session played through to the closing screen"
                : "a session ended early: the key script ran out");
    if (const std::optional<ProcessResult> process = measureProcess())
        std::printf("the program itself: first frame after %.1f ms, peak memory %ld KiB\n",
            process->firstFrameMs, process->peakKiB);
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "this benchmark, all sessions in one process: peak memory %ld KiB\n", usage.ru_maxrss);
    return 0;
}
