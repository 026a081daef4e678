#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <termios.h>
#include <vector>
#include <vterm.h>

using namespace std::chrono_literals;

// However busy the machine, what works is seen well within this: a wait only runs out when the
// program fails, so a wait bounded by it never fails a test that would pass at rest.
constexpr std::chrono::milliseconds patience = 15s;

// A program running in a pseudo-terminal whose output goes through libvterm, so that a test can
// type keys and look at the cells, colours and cursor of the emulated screen. Every wait is
// bounded; the program is killed when the session ends.
class PtySession {
public:
    struct Options {
        std::vector<std::string> arguments; // without the program's own name
        std::vector<std::string> environment; // the whole environment, NAME=value
        std::string folder = "."; // the working folder
        int rows = 25;
        int columns = 80;
        // Runs the program under a tiny job-control shell of our own, so that Ctrl-Z can
        // stop it: the shell prints "[stopped]" then and continues it when "fg" and Enter are
        // typed.
        bool jobControl = false;
        // The terminal's answers to what the program asks, as the emulator gives them, turned
        // into what is sent instead: each piece after a pause from the one before it. Unset,
        // they go back at once as they are. The pieces of one answer and the next keep their
        // order, and keys typed go after them.
        struct Piece {
            std::chrono::milliseconds after;
            std::string bytes;
        };
        std::function<std::vector<Piece>(const std::string& answer)> shapeAnswers;
    };

    PtySession(const std::string& program, const Options& options);
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    void type(std::string_view bytes);
    // Types as much of `bytes` as the terminal takes now; returns how much that was.
    std::size_t typeSome(std::string_view bytes);
    void resize(int rows, int columns);
    // Shows `bytes` on the emulated screen as if some other program had written them.
    void scribble(std::string_view bytes);
    void closeTerminal(); // the hangup: the terminal side goes away

    // Reads the output until `condition` holds or `limit` has passed; returns whether it held.
    bool waitFor(
        const std::function<bool()>& condition, std::chrono::milliseconds limit = patience);
    bool waitForRow(int row, std::string_view text, std::chrono::milliseconds limit = patience);
    // Waits for `text` on any row.
    bool waitForText(std::string_view text, std::chrono::milliseconds limit = patience);
    // Reads the output until none has come for `quiet`, as when the program waits for a key.
    void waitUntilQuiet(
        std::chrono::milliseconds quiet = 300ms, std::chrono::milliseconds limit = 5s);
    // Reads the output for `duration`.
    void settle(std::chrono::milliseconds duration = 200ms);

    // The program's exit status (128 + the signal if a signal ended it), once it has ended
    // within `limit`.
    std::optional<int> waitForExit(std::chrono::milliseconds limit = patience);
    bool running();
    pid_t pid() const { return child; }
    // The processor time the program has used, in clock ticks (utime + stime).
    long cpuTicks() const;
    // How often the program has gone to sleep in the kernel, woken up and run again.
    long wakeUps() const;
    // The ticks it had used when it ended.
    long finalCpuTicks() const { return endTicks; }

    struct Process {
        pid_t pid;
        char state; // as in /proc: R, S, T (stopped) ...
        std::string commandLine; // the arguments joined by spaces
    };
    // The processes of the program's session, of which the program is the leader: the program
    // and all it started that is still there (zombies left out), even after the program ended.
    std::vector<Process> sessionProcesses() const;

    // Rows and columns count from 1, as the game's do.
    std::string rowText(int row) const; // trailing spaces removed
    // The first row that holds `text`, or 0.
    int findRow(std::string_view text) const;
    std::string text(int row, int column, int width) const;
    VTermScreenCell cell(int row, int column) const;
    bool cursorVisible() const { return cursorShown; }
    bool alternateScreen() const { return alternate; }
    VTermPos cursor() const;
    // Whether the terminal's current pen is back to the default colours and no attributes.
    bool penIsDefault() const;
    int rows() const { return rowCount; }
    int columns() const { return columnCount; }

    // The modes of the terminal's program side, as the program left them.
    termios programSideModes() const;
    // Every byte the program wrote.
    const std::string& transcript() const { return written; }
    // Whether answers shaped by Options::shapeAnswers are still to be sent.
    bool answersWaiting() const { return !toSend.empty(); }

private:
    bool pump(std::chrono::milliseconds wait);
    void sendDue();
    static int onTermProp(VTermProp prop, VTermValue* value, void* self);
    static void onOutput(const char* bytes, size_t length, void* self);

    pid_t child = -1;
    int master = -1;
    bool reaped = false;
    bool everyoneClosed = false; // no process holds the terminal's program side any longer
    int status = 0;
    long endTicks = -1;
    int rowCount;
    int columnCount;
    VTerm* terminal;
    VTermScreen* screen;
    VTermScreenCallbacks callbacks {};
    bool cursorShown = true;
    bool alternate = false;
    std::string written;
    using Clock = std::chrono::steady_clock;
    struct Timed {
        Clock::time_point at;
        std::string bytes;
    };
    std::function<std::vector<Options::Piece>(const std::string&)> shapeAnswers;
    std::string answered; // what the emulator answered, not yet shaped
    std::deque<Timed> toSend;
};

// The state of a process as /proc tells it (R, S, T, Z ...), or 0 once it is gone.
char processState(pid_t pid);

// Ticks of processor time the program may use while it should be idle: the clock-tick
// granularity and one wake-up's work.
constexpr long idleTicks = 3;
