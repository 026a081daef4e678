#include "PtySession.h"

#include "base/Utf8.h"
#include "platform/ProcFile.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Adds user and system time from /proc, or gives -1 when the entry has no usable text. The name in
// parentheses may itself hold spaces and brackets, so fields are counted from the last ')'. Index
// 0 is then the state, the third field, which makes 11 and 12 the fourteenth and fifteenth: utime
// and stime.
long ticksOf(pid_t pid)
{
    const std::string stat = procFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    if (end == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int index = 0; fields >> field; ++index) {
        if (index == 11)
            utime = std::stol(field);
        if (index == 12) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

// The job-control shell: the program runs in its own process group in the foreground; when it
// stops, the shell takes the terminal back, waits for "fg" and continues the program.
[[noreturn]] void runAsJob(const char* program, char** argv, char** envp)
{
    ::signal(SIGTTOU, SIG_IGN);
    // The shell ignores SIGTTOU because it calls tcsetpgrp from the background once the job owns
    // the terminal, which would otherwise stop it. The job restores the default, since an ignored
    // signal stays ignored across execve. Both sides call setpgid and tcsetpgrp, so the group is
    // in place whichever runs first.
    const pid_t job = ::fork();
    if (job == 0) {
        ::setpgid(0, 0);
        ::tcsetpgrp(STDIN_FILENO, ::getpid());
        ::signal(SIGTTOU, SIG_DFL);
        ::execve(program, argv, envp);
        ::_exit(127);
    }
    ::setpgid(job, job);
    ::tcsetpgrp(STDIN_FILENO, job);
    // What became of the job: ends the shell with the job's status, or returns if it stopped.
    const auto follow = [job](int options) {
        int status = 0;
        // WUNTRACED makes a stop count as a change. Zero comes back only with WNOHANG, when
        // nothing has happened, and then the function simply returns.
        const pid_t changed = ::waitpid(job, &status, WUNTRACED | options);
        if (changed < 0)
            ::_exit(126);
        if (changed > 0 && WIFEXITED(status))
            ::_exit(WEXITSTATUS(status));
        if (changed > 0 && WIFSIGNALED(status))
            ::_exit(128 + WTERMSIG(status));
        if (changed > 0) {
            // The explicit "\r" brings the cursor to the first column even if the stopped job has
            // turned newline translation off.
            const std::string_view stopped = "[stopped]\r\n";
            [[maybe_unused]] ssize_t shown = ::write(STDOUT_FILENO, stopped.data(), stopped.size());
        }
    };
    for (;;) {
        // Blocks until the job changes; getting past this line means that it has stopped, as an
        // ended job ends the shell here.
        follow(0);
        ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
        // A stopped job may still be ended, or stopped anew, from outside while "fg" is awaited.
        std::string line;
        for (;;) {
            follow(WNOHANG);
            pollfd typed { STDIN_FILENO, POLLIN, 0 };
            char byte;
            if (::poll(&typed, 1, 20) <= 0 || ::read(STDIN_FILENO, &byte, 1) != 1)
                continue;
            // Only a line that is exactly "fg" resumes the job; after "xfg" and Enter the line
            // starts empty again. The terminal is handed over before SIGCONT, so that the job does
            // not wake up in the background, and the negative pid continues its whole group.
            if (byte == '\n' && line == "fg")
                break;
            line = byte == '\n' ? std::string() : line + byte;
        }
        ::tcsetpgrp(STDIN_FILENO, job);
        ::kill(-job, SIGCONT);
    }
}

} // namespace

PtySession::PtySession(const std::string& program, const Options& options)
    : rowCount(options.rows)
    , columnCount(options.columns)
    , shapeAnswers(options.shapeAnswers)
{
    terminal = vterm_new(rowCount, columnCount);
    vterm_set_utf8(terminal, 1);
    vterm_output_set_callback(terminal, &PtySession::onOutput, this);
    screen = vterm_obtain_screen(terminal);
    callbacks.settermprop = &PtySession::onTermProp;
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);

    std::vector<char*> argv { const_cast<char*>(program.c_str()) };
    for (const std::string& argument : options.arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : options.environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    winsize size {};
    size.ws_row = static_cast<unsigned short>(rowCount);
    size.ws_col = static_cast<unsigned short>(columnCount);
    child = ::forkpty(&master, nullptr, nullptr, &size);
    if (child < 0)
        throw std::runtime_error(std::string("forkpty: ") + std::strerror(errno));
    if (child == 0) {
        if (::chdir(options.folder.c_str()) != 0)
            ::_exit(126);
        if (options.jobControl)
            runAsJob(program.c_str(), argv.data(), envp.data());
        ::execve(program.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // A session started later must not hold this terminal open, or it could never hang up.
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
}

PtySession::~PtySession()
{
    // A test that failed may leave anything behind in the session, even a program that ignores
    // every signal it can.
    for (const Process& process : sessionProcesses())
        if (process.pid != child)
            ::kill(process.pid, SIGKILL);
    // After reaping, the pid may belong to an unrelated process, so it must not be signalled any
    // more.
    if (child > 0 && !reaped) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
    if (master >= 0)
        ::close(master);
    vterm_free(terminal);
}

int PtySession::onTermProp(VTermProp prop, VTermValue* value, void* self)
{
    auto* session = static_cast<PtySession*>(self);
    if (prop == VTERM_PROP_CURSORVISIBLE)
        session->cursorShown = value->boolean != 0;
    if (prop == VTERM_PROP_ALTSCREEN)
        session->alternate = value->boolean != 0;
    return 1;
}

void PtySession::onOutput(const char* bytes, size_t length, void* self)
{
    // The terminal's answers to the program's queries go back to the program.
    auto* session = static_cast<PtySession*>(self);
    if (!session->shapeAnswers) {
        if (session->master >= 0) [[maybe_unused]]
            ssize_t sent = ::write(session->master, bytes, length);
        return;
    }
    session->answered.append(bytes, length);
    // Shaped a whole set at a time: the device attributes end it.
    const std::size_t end = session->answered.rfind('c');
    if (end == std::string::npos || session->answered.find("\x1b[?") == std::string::npos)
        return;
    Clock::time_point at = session->toSend.empty() ? Clock::now() : session->toSend.back().at;
    for (Options::Piece& piece : session->shapeAnswers(session->answered.substr(0, end + 1))) {
        at = std::max(at + piece.after, Clock::now());
        session->toSend.push_back({ at, std::move(piece.bytes) });
    }
    session->answered.erase(0, end + 1);
}

void PtySession::sendDue()
{
    while (master >= 0 && !toSend.empty() && toSend.front().at <= Clock::now()) {
        std::string& bytes = toSend.front().bytes;
        const ssize_t sent = ::write(master, bytes.data(), bytes.size());
        if (sent <= 0)
            return; // the program has not read what went before: the rest follows later
        bytes.erase(0, static_cast<std::size_t>(sent));
        if (!bytes.empty())
            return;
        toSend.pop_front();
    }
}

bool PtySession::pump(std::chrono::milliseconds wait)
{
    if (master < 0) {
        std::this_thread::sleep_for(wait);
        return false;
    }
    sendDue();
    if (!toSend.empty())
        wait = std::clamp(
            std::chrono::ceil<std::chrono::milliseconds>(toSend.front().at - Clock::now()), 1ms,
            wait);
    pollfd watched { master, POLLIN, 0 };
    if (::poll(&watched, 1, static_cast<int>(wait.count())) <= 0)
        return false;
    bool any = false;
    char bytes[4096];
    for (;;) {
        const ssize_t count = ::read(master, bytes, sizeof bytes);
        if (count < 0 && errno == EIO)
            everyoneClosed = true;
        if (count <= 0)
            break;
        written.append(bytes, static_cast<std::size_t>(count));
        vterm_input_write(terminal, bytes, static_cast<std::size_t>(count));
        any = true;
    }
    if (!any)
        std::this_thread::sleep_for(wait); // POLLHUP with nothing to read: do not spin.
    return any;
}

void PtySession::type(std::string_view bytes)
{
    if (!toSend.empty()) { // after the answers still to go
        toSend.push_back({ Clock::now(), std::string(bytes) });
        return;
    }
    [[maybe_unused]] const ssize_t sent = ::write(master, bytes.data(), bytes.size());
}

std::size_t PtySession::typeSome(std::string_view bytes)
{
    const ssize_t sent = ::write(master, bytes.data(), bytes.size());
    return sent > 0 ? static_cast<std::size_t>(sent) : 0;
}

// Goes straight to the emulator, so these bytes do not appear in the transcript and the program
// learns nothing of them.
void PtySession::scribble(std::string_view bytes)
{
    vterm_input_write(terminal, bytes.data(), bytes.size());
}

void PtySession::resize(int rows, int columns)
{
    rowCount = rows;
    columnCount = columns;
    // The emulator changes before the kernel is told, so that what the program redraws on SIGWINCH
    // is laid out at the new size.
    vterm_set_size(terminal, rows, columns);
    winsize size {};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    ::ioctl(master, TIOCSWINSZ, &size); // The kernel sends SIGWINCH.
}

void PtySession::closeTerminal()
{
    ::close(master);
    // The -1 tells the other methods of the hangup: pump only sleeps, waitForExit does not wait
    // for remaining output, and the destructor does not close the descriptor twice.
    master = -1;
}

bool PtySession::waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The condition is tested before the clock, so it gets a look even with a limit of zero,
        // and once more after the last pump.
        if (condition())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        pump(10ms);
    }
}

bool PtySession::waitForRow(int row, std::string_view text, std::chrono::milliseconds limit)
{
    return waitFor([&] { return rowText(row).find(text) != std::string::npos; }, limit);
}

bool PtySession::waitForText(std::string_view text, std::chrono::milliseconds limit)
{
    return waitFor([&] { return findRow(text) != 0; }, limit);
}

// Returns on silence or at the limit without saying which. With the defaults, a program that
// writes every 200 ms keeps restarting the 300 ms of quiet and is left after 5 s.
void PtySession::waitUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto lastOutput = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() < deadline
        && std::chrono::steady_clock::now() - lastOutput < quiet)
        if (pump(10ms))
            lastOutput = std::chrono::steady_clock::now();
}

void PtySession::settle(std::chrono::milliseconds duration)
{
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < deadline)
        pump(10ms);
}

bool PtySession::running()
{
    if (reaped)
        return false;
    siginfo_t info {};
    // WNOWAIT only peeks: the ended child stays a zombie, so waitForExit can still read its ticks
    // and collect its status. With WNOHANG a child that is still running gives success and a
    // si_pid of 0, which is why `info` starts zeroed.
    return ::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0
        && info.si_pid == 0;
}

std::optional<int> PtySession::waitForExit(std::chrono::milliseconds limit)
{
    if (!reaped) {
        // Nothing is reaped on a timeout, so the call can be repeated. After a success, later
        // calls answer from the stored status.
        if (!waitFor([&] { return !running(); }, limit))
            return std::nullopt;
        endTicks = ticksOf(child); // still readable: the process is not reaped yet
        ::waitpid(child, &status, 0);
        reaped = true;
        // What the program wrote last may still be on its way through the terminal: it has all
        // come once no one holds the terminal's other side.
        waitFor([&] { return everyoneClosed || master < 0; });
    }
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

// Gives -1 once the process has been reaped; finalCpuTicks keeps the last value. Under job control
// this measures the shell, not the program.
long PtySession::cpuTicks() const
{
    return ticksOf(child);
}

std::vector<PtySession::Process> PtySession::sessionProcesses() const
{
    std::vector<Process> found;
    std::error_code error;
    // Processes come and go while the folder is read: nothing here may throw.
    for (std::filesystem::directory_iterator entry("/proc", error), last; !error && entry != last;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = procFile(entry->path() / "stat");
        const std::size_t end = stat.rfind(')');
        if (end == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(end + 1));
        char state = 0;
        long parent = 0, group = 0, session = 0;
        // After the name come state, parent, group and session. Membership goes by session and not
        // by parent, so orphans and other process groups are found too, but not a process that has
        // started a session of its own.
        if (!(fields >> state >> parent >> group >> session) || session != child || state == 'Z')
            continue;
        std::string commandLine = procFile(entry->path() / "cmdline");
        // The kernel ends each argument with a zero byte, so the joined text has a trailing space
        // as well: "a b ".
        std::replace(commandLine.begin(), commandLine.end(), '\0', ' ');
        found.push_back({ static_cast<pid_t>(std::stol(name)), state, commandLine });
    }
    return found;
}

char processState(pid_t pid)
{
    const std::string stat = procFile("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t end = stat.rfind(')');
    // In "12 (sh) S 1" the last ')' is at index 6 and the state at 8.
    return end == std::string::npos || end + 2 >= stat.size() ? 0 : stat[end + 2];
}

long PtySession::wakeUps() const
{
    std::ifstream file("/proc/" + std::to_string(child) + "/status");
    // Matching at the start of the line keeps out "nonvoluntary_ctxt_switches:", which contains
    // the same words.
    for (std::string line; std::getline(file, line);)
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

VTermScreenCell PtySession::cell(int row, int column) const
{
    VTermScreenCell cell {};
    // libvterm counts from 0, so cell(1, 1) is its position 0, 0.
    vterm_screen_get_cell(screen, VTermPos { row - 1, column - 1 }, &cell);
    return cell;
}

std::string PtySession::text(int row, int column, int width) const
{
    std::string result;
    // Stops at the right edge: column 78 with width 10 on 80 columns gives three characters. A
    // cell without a character becomes a space, so columns keep their places, and only a cell's
    // first code point is used.
    for (int c = column; c < column + width && c <= columnCount; ++c) {
        const VTermScreenCell one = cell(row, c);
        appendUtf8(result, one.chars[0] == 0 ? U' ' : static_cast<char32_t>(one.chars[0]));
    }
    return result;
}

std::string PtySession::rowText(int row) const
{
    std::string result = text(row, 1, columnCount);
    // On a blank row nothing is found, and npos + 1 wraps to 0, so the whole row is erased and the
    // result is empty. Text ending in spaces therefore matches only if something follows it on the
    // row.
    result.erase(result.find_last_not_of(' ') + 1);
    return result;
}

int PtySession::findRow(std::string_view text) const
{
    for (int row = 1; row <= rowCount; ++row)
        if (rowText(row).find(text) != std::string::npos)
            return row;
    return 0;
}

// Counts from 0, unlike cell and text; add one to each part to compare them.
VTermPos PtySession::cursor() const
{
    VTermPos position {};
    vterm_state_get_cursorpos(vterm_obtain_state(terminal), &position);
    return position;
}

// Asks the emulator for its current drawing state, not for any cell: this is how text written next
// would look. Colours, bold and reverse are what it covers.
bool PtySession::penIsDefault() const
{
    VTermState* state = vterm_obtain_state(terminal);
    VTermValue foreground {}, background {}, bold {}, reverse {};
    vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &foreground);
    vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &background);
    vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &bold);
    vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &reverse);
    return VTERM_COLOR_IS_DEFAULT_FG(&foreground.color)
        && VTERM_COLOR_IS_DEFAULT_BG(&background.color) && !bold.boolean && !reverse.boolean;
}

termios PtySession::programSideModes() const
{
    // Starts zeroed, so if the modes cannot be read every flag appears off.
    termios modes {};
    ::tcgetattr(master, &modes); // on a master, the modes of the other side
    return modes;
}
