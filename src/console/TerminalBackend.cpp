#include "console/TerminalBackend.h"

#include "base/JobControl.h"
#include "base/Utf8.h"
#include "console/ProcFile.h"
#include "i18n/Translate.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <ncursesw/term.h>
#include <poll.h>
#include <sstream>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// How long an Escape may wait for the rest of its sequence; terminals send a key in one go.
constexpr std::chrono::milliseconds escapeWait { 50 };

// The exit status of a game whose terminal hung up or whose input ended: as if by SIGHUP.
constexpr int hangupStatus = 128 + SIGHUP;

constexpr std::string_view smallTerminalNotice
    = N_("Ikkuna on liian pieni. Suurenna se vähintään 80×25 merkin kokoiseksi, niin peli jatkuu.");

// Set by the signal handlers, acted on by the waits.
volatile std::sig_atomic_t quitSignal = 0;
volatile std::sig_atomic_t suspendRequested = 0;
volatile std::sig_atomic_t resized = 0; // or continued: either way all is drawn again
// The self-pipe: a signal writes a byte so that a wait in poll wakes up whatever the timing.
int wakeRead = -1;
int wakeWrite = -1;
bool backendOpen = false;

// How long a program being ended may take to go before it is killed.
constexpr std::chrono::milliseconds endingGrace { 300 };

constexpr std::array handledSignals { SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGTSTP, SIGWINCH, SIGCONT,
    SIGCHLD };
std::array<struct sigaction, handledSignals.size()> previousActions;

void onSignal(int number)
{
    const int savedErrno = errno;
    if (number == SIGCHLD)
        ; // A program run ended or stopped: only the wake-up counts.
    else if (number == SIGWINCH || number == SIGCONT)
        resized = 1; // A stop we did not see coming may have left anything on the terminal.
    else if (number == SIGTSTP)
        suspendRequested = 1;
    else if (quitSignal == 0)
        quitSignal = number;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
    errno = savedErrno;
}

void installHandlers()
{
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // No SA_RESTART: a wait must see EINTR.
    for (std::size_t i = 0; i < handledSignals.size(); ++i)
        ::sigaction(handledSignals[i], &action, &previousActions[i]);
}

void restoreHandlers()
{
    for (std::size_t i = 0; i < handledSignals.size(); ++i)
        ::sigaction(handledSignals[i], &previousActions[i], nullptr);
}

bool localeIsUtf8()
{
    return std::string_view(::nl_langinfo(CODESET)) == "UTF-8";
}

// The characters' encoding comes from the environment, but it has to be UTF-8.
bool useUtf8Locale()
{
    std::setlocale(LC_CTYPE, "");
    if (localeIsUtf8())
        return true;
    return std::setlocale(LC_CTYPE, "C.UTF-8") && localeIsUtf8();
}

std::vector<std::string> wrapWords(const std::string& text, int width)
{
    std::vector<std::string> wrapped;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string word = text.substr(start, end - start);
        if (!line.empty()
            && static_cast<int>(characterCount(line) + 1 + characterCount(word)) > width) {
            wrapped.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        start = end + 1;
    }
    if (!line.empty())
        wrapped.push_back(line);
    return wrapped;
}

// Whether TERM names a type in the terminfo database that can move the cursor.
bool terminalCanBeUsed(int fd)
{
    int error = 0;
    if (setupterm(nullptr, fd, &error) != OK)
        return false;
    const char* cursorAddress = tigetstr(const_cast<char*>("cup"));
    const bool usable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
    cur_term = nullptr;
    return usable;
}

// tputs hands the bytes of a capability, padding included, to a function without context.
std::string* expanding = nullptr;

int collectByte(int byte)
{
    expanding->push_back(static_cast<char>(byte));
    return byte;
}

std::string expanded(const char* text)
{
    if (!text || text == reinterpret_cast<const char*>(-1))
        return {};
    // Only a delay needs tputs, which would otherwise cost more than all the rest at start.
    if (!std::strstr(text, "$<"))
        return text;
    std::string bytes;
    expanding = &bytes;
    tputs(text, 1, collectByte);
    expanding = nullptr;
    return bytes;
}

const char* capability(const char* name)
{
    const char* text = tigetstr(const_cast<char*>(name));
    return text == reinterpret_cast<const char*>(-1) ? nullptr : text;
}

std::string withParameters(const char* name, int first, int second = 0)
{
    const char* text = capability(name);
    return text ? expanded(tiparm(text, first, second)) : std::string();
}

// For each n from 0 to `count`: the capability with n as its parameter, plus `shift` (0 is left
// empty where the capability moves by n).
std::vector<std::string> counted(const char* name, int count, int shift)
{
    std::vector<std::string> sequences { {} };
    for (int n = 1; n <= count; ++n)
        sequences.push_back(withParameters(name, n + shift));
    return sequences;
}

// The sequences of the terminal type curses has set up.
TerminalSequences readSequences(int colours)
{
    TerminalSequences s;
    for (int row = 0; row < screenRows; ++row)
        for (int column = 0; column < screenColumns; ++column)
            s.cursorAddress.push_back(withParameters("cup", row, column));
    s.column = counted("hpa", screenColumns, -1);
    s.row = counted("vpa", screenRows, -1);
    s.right = counted("cuf", screenColumns, 0);
    s.left = counted("cub", screenColumns, 0);
    s.down = counted("cud", screenRows, 0);
    s.up = counted("cuu", screenRows, 0);
    s.right1 = expanded(capability("cuf1"));
    s.left1 = expanded(capability("cub1"));
    // A newline may come out as a carriage return too, so it is no move down.
    s.down1 = expanded(capability("cud1"));
    if (s.down1 == "\n")
        s.down1.clear();
    s.up1 = expanded(capability("cuu1"));
    s.carriageReturn = expanded(capability("cr"));
    s.home = expanded(capability("home"));
    s.clearToEnd = expanded(capability("el"));
    s.clearScreen = expanded(capability("clear"));
    s.reset = expanded(capability("sgr0"));
    s.bold = expanded(capability("bold"));
    s.dim = expanded(capability("dim"));
    s.reverse = expanded(capability("rev"));
    // Attributes the type cannot show together with colours are left out, as curses does.
    if (const int withoutColour = tigetnum(const_cast<char*>("ncv"));
        colours > 0 && withoutColour > 0) {
        if (withoutColour & 4)
            s.reverse.clear();
        if (withoutColour & 16)
            s.dim.clear();
        if (withoutColour & 32)
            s.bold.clear();
    }
    for (int colour = 0; colour < std::min(colours, 256); ++colour) {
        s.foreground.push_back(withParameters("setaf", colour));
        s.background.push_back(withParameters("setab", colour));
    }
    s.backgroundErase = tigetflag(const_cast<char*>("bce")) > 0;
    s.autoMargins = tigetflag(const_cast<char*>("am")) > 0;
    s.wrapGlitch = tigetflag(const_cast<char*>("xenl")) > 0;
    return s;
}

// A capability of the terminal as the bytes to send, or nothing where the terminal has none.
std::string capabilityText(const char* name)
{
    return expanded(capability(name));
}

void drainWakePipe()
{
    char bytes[64];
    while (::read(wakeRead, bytes, sizeof bytes) > 0) { }
}

bool startsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// The game's environment, but with the character type the game itself uses: the terminal was
// found to take UTF-8, whatever the player's locale says, and so it does from the program.
std::vector<std::string> programEnvironment()
{
    const char* all = std::getenv("LC_ALL");
    const std::string variable = all != nullptr && *all != '\0' ? "LC_ALL=" : "LC_CTYPE=";
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        if (!startsWith(*entry, variable))
            environment.emplace_back(*entry);
    environment.push_back(variable + std::setlocale(LC_CTYPE, nullptr));
    return environment;
}

// The processes whose parent is the game: the program it runs and, since the game is their
// subreaper, whatever that program left behind.
std::vector<pid_t> childProcesses()
{
    std::vector<pid_t> children;
    const pid_t us = ::getpid();
    std::error_code error;
    // Processes come and go while the folder is read: nothing here may throw.
    for (std::filesystem::directory_iterator entry("/proc", error), last; !error && entry != last;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const std::string stat = procFile(entry->path() / "stat");
        // After the name in parentheses (which may hold anything): the state, then the parent.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 1));
        char state = 0;
        long parent = 0;
        if (fields >> state >> parent && parent == us && state != 'Z')
            children.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return children;
}

} // namespace

std::unique_ptr<TerminalBackend> TerminalBackend::open(
    std::string& failure, TerminalStreams streams)
{
    assert(!backendOpen);
    if (!useUtf8Locale()) {
        failure = "needs a UTF-8 locale, and C.UTF-8 is not available";
        return nullptr;
    }
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        failure = std::string("cannot make a pipe: ") + std::strerror(errno);
        return nullptr;
    }
    wakeRead = wake[0];
    wakeWrite = wake[1];
    quitSignal = 0;
    suspendRequested = 0;
    resized = 0;
    // Our handlers go in first, so that ncurses leaves these signals to us.
    installHandlers();

    // The type is looked at first, with nothing sent and no mode changed, so that a refusal
    // leaves the terminal as it was.
    const char* type = std::getenv("TERM");
    ::screen* curses = nullptr;
    if (terminalCanBeUsed(::fileno(streams.output)))
        curses = newterm(nullptr, streams.output, streams.input);
    if (!curses) {
        restoreHandlers();
        ::close(wakeRead);
        ::close(wakeWrite);
        failure = type && *type ? std::string("cannot use the terminal type \"") + type + "\""
                                : std::string("TERM does not say what the terminal is");
        return nullptr;
    }
    backendOpen = true;
    return std::unique_ptr<TerminalBackend>(new TerminalBackend(streams, curses));
}

TerminalBackend::TerminalBackend(TerminalStreams streams, ::screen* curses)
    : streams(streams)
    , curses(curses)
    , inputFd(::fileno(streams.input))
    , outputFd(::fileno(streams.output))
{
    if (has_colors()) {
        start_color();
        depth = colourDepthFor(COLORS);
    }
    painter.emplace(readSequences(has_colors() ? COLORS : 0), depth);
    cbreak();
    noecho();
    nonl();
    // ncurses would cut an update short whenever a key is waiting; we read the keys ourselves.
    typeahead(-1);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    // Ctrl-S would freeze the output until Ctrl-Q; a game has no use for flow control.
    termios modes {};
    if (::tcgetattr(outputFd, &modes) == 0) {
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
        ::tcsetattr(outputFd, TCSANOW, &modes);
    }
    def_prog_mode();
    takeSize();
}

TerminalBackend::~TerminalBackend()
{
    leaveCurses();
    delscreen(curses);
    restoreHandlers();
    ::close(wakeRead);
    ::close(wakeWrite);
    wakeRead = -1;
    wakeWrite = -1;
    backendOpen = false;
}

void TerminalBackend::leaveCurses()
{
    if (!inCurses)
        return;
    if (!givenBack) {
        send(painter->release());
        endwin();
    }
    std::fflush(streams.output);
    inCurses = false;
}

void TerminalBackend::finish(const Screen& screen)
{
    leaveCurses();
    const std::string text = plainScreen(screen, depth);
    std::fwrite(text.data(), 1, text.size(), streams.output);
    std::fflush(streams.output);
}

short TerminalBackend::colourPair(int foreground, int background)
{
    const auto key = std::make_pair(foreground, background);
    if (auto found = pairs.find(key); found != pairs.end())
        return found->second;
    if (pairsUsed + 1 >= COLOR_PAIRS)
        return 0;
    ++pairsUsed;
    init_pair(pairsUsed, static_cast<short>(foreground), static_cast<short>(background));
    pairs.emplace(key, pairsUsed);
    return pairsUsed;
}

void TerminalBackend::send(const std::string& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t count = ::write(outputFd, bytes.data() + sent, bytes.size() - sent);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN) {
            pollfd writable { outputFd, POLLOUT, 0 };
            ::poll(&writable, 1, -1);
        } else {
            return; // A terminal that hung up; the next read says so.
        }
    }
}

void TerminalBackend::draw()
{
    if (!shown.cursorVisible)
        curs_set(0);
    send(painter->paint(shown));
    if (shown.cursorVisible)
        curs_set(1);
}

void TerminalBackend::drawNotice()
{
    werase(stdscr);
    const short pair = depth == ColourDepth::Monochrome ? 0 : colourPair(7, 0);
    wattr_set(stdscr, A_NORMAL, pair, nullptr);
    int line = 0;
    for (const std::string& text :
        wrapWords(std::string(tr(smallTerminalNotice)), std::max(COLS, 1))) {
        if (line >= LINES)
            break;
        mvwaddstr(stdscr, line++, 0, text.c_str());
    }
    wattr_set(stdscr, A_NORMAL, 0, nullptr);
    curs_set(0);
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalBackend::redraw()
{
    clearok(curscr, TRUE);
    werase(stdscr);
    if (tooSmall) {
        drawNotice();
        return;
    }
    // Curses clears the terminal (and takes it back after a hand-over); the painter draws on it.
    wnoutrefresh(stdscr);
    doupdate();
    painter->cleared(depth == ColourDepth::Monochrome
            ? TerminalColour {}
            : TerminalColour { COLOR_WHITE, COLOR_BLACK });
    if (hasScreen)
        draw();
}

void TerminalBackend::takeSize()
{
    winsize size {};
    if (::ioctl(outputFd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
        resize_term(size.ws_row, size.ws_col);
    tooSmall = LINES < screenRows || COLS < screenColumns;
    painter->setSize(LINES, COLS);
    redraw();
}

void TerminalBackend::present(const Screen& screen)
{
    shown = screen;
    hasScreen = true;
    if (inCurses && !tooSmall)
        draw();
}

void TerminalBackend::actOnSignals()
{
    if (quitSignal != 0)
        throw InputClosed(128 + quitSignal);
    if (suspendRequested != 0) {
        suspendRequested = 0;
        suspend();
    }
    if (resized != 0) {
        resized = 0;
        takeSize();
    }
}

void TerminalBackend::handOverTerminal()
{
    send(painter->release());
    def_prog_mode();
    endwin();
    std::fflush(streams.output);
}

void TerminalBackend::takeBackTerminal()
{
    reset_prog_mode();
    resized = 0;
    takeSize(); // Someone else drew on the terminal, so all of the screen is sent again.
}

void TerminalBackend::suspend()
{
    handOverTerminal();
    stopUntilInFront();
    if (givenBack)
        throw InputClosed(128 + quitSignal);
    takeBackTerminal();
}

// A job continued while the shell keeps the terminal (bg, or kill %1, which continues a stopped
// job so that it hears its signal) must not touch the terminal: that would stop it again at
// once for want of the terminal, deaf to the signal that was to end it.
void TerminalBackend::stopUntilInFront()
{
    for (;;) {
        stopAsTheShellAsked();
        if (quitSignal != 0) {
            givenBack = true;
            return;
        }
        const pid_t front = ::tcgetpgrp(outputFd);
        if (front < 0 || front == ::getpgrp())
            return;
        // Without a shell to continue it the stop does nothing; this waits instead of spinning.
        pollfd watched { wakeRead, POLLIN, 0 };
        if (::poll(&watched, 1, 100) > 0)
            drainWakePipe();
    }
}

void TerminalBackend::readInput()
{
    char bytes[4096];
    const ssize_t count = ::read(inputFd, bytes, sizeof bytes);
    if (count > 0) {
        for (const Key& key : parser.feed(std::string_view(bytes, static_cast<std::size_t>(count))))
            if (!tooSmall)
                keys.push_back(key);
        return;
    }
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    throw InputClosed(hangupStatus); // End of input, or EIO after a hangup.
}

bool TerminalBackend::waitForKey(std::optional<std::chrono::milliseconds> timeout)
{
    using Clock = std::chrono::steady_clock;
    // Only the time the game can be seen counts towards a pause.
    auto remaining = timeout.value_or(std::chrono::milliseconds::zero());
    auto last = Clock::now();
    for (;;) {
        // The size changes only in actOnSignals, so it still tells what the player saw since
        // `last`; the time suspended in it does not count either.
        if (!tooSmall)
            remaining -= std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - last);
        actOnSignals();
        last = Clock::now();
        if (!keys.empty())
            return true;
        if (timeout && !tooSmall && remaining <= std::chrono::milliseconds::zero())
            return false;

        int wait = -1;
        if (timeout && !tooSmall)
            wait = static_cast<int>(std::max<long long>(remaining.count(), 1));
        if (parser.pending())
            wait = wait < 0 ? static_cast<int>(escapeWait.count())
                            : std::min(wait, static_cast<int>(escapeWait.count()));

        pollfd watched[2] = { { inputFd, POLLIN, 0 }, { wakeRead, POLLIN, 0 } };
        const int ready = ::poll(watched, 2, wait);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            throw InputClosed(hangupStatus);
        }
        if (ready == 0) {
            if (std::optional<Key> key = parser.flush(); key && !tooSmall)
                keys.push_back(*key);
            continue;
        }
        if (watched[1].revents != 0)
            drainWakePipe();
        if (watched[0].revents != 0)
            readInput();
    }
}

void TerminalBackend::readWaitingInput()
{
    pollfd watched { inputFd, POLLIN, 0 };
    if (::poll(&watched, 1, 0) != 1 || (watched.revents & POLLIN) == 0)
        return;
    try {
        readInput();
    } catch (const InputClosed&) {
        // The end of the input is told by the next wait, which sees it again.
    }
}

std::optional<Key> TerminalBackend::takeKey()
{
    // A key typed but not yet read is waiting too: a paste is taken as fast as it is read.
    if (keys.empty())
        readWaitingInput();
    if (keys.empty())
        return std::nullopt;
    const Key key = keys.front();
    keys.pop_front();
    return key;
}

bool TerminalBackend::showPicture(std::string_view file, std::chrono::seconds duration)
{
    const std::string path
        = pictures.folder.empty() ? std::string(file) : pictures.folder + "/" + std::string(file);
    return runCommand({ pictures.viewer, path, std::to_string(duration.count()) });
}

bool TerminalBackend::runCommand(const std::vector<std::string>& arguments)
{
    actOnSignals();
    if (arguments.empty())
        return false;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> environment = programEnvironment();
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    // Whatever the program starts and leaves behind comes to us, to be ended with it.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    handOverTerminal();
    bool succeeded = false;
    const pid_t program = ::fork();
    if (program == 0) {
        for (int number : handledSignals)
            ::signal(number, SIG_DFL);
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (program > 0)
        succeeded = waitForProgram(program);
    takeBackTerminal();
    actOnSignals();
    return succeeded;
}

bool TerminalBackend::waitForProgram(pid_t program)
{
    bool hungUp = false;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(program, &status, WNOHANG);
        if (ended == program) {
            endLeftovers(-1); // A program has no business leaving anything running on our terminal.
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        if (ended < 0 && errno != EINTR)
            return false;
        if (quitSignal != 0 || hungUp) {
            endLeftovers(program);
            // It may have been stopped in the middle of a sequence (CAN ends it), or in colour.
            if (!givenBack)
                send("\x18" + capabilityText("sgr0"));
            throw InputClosed(quitSignal != 0 ? 128 + quitSignal : hangupStatus);
        }
        if (suspendRequested != 0) {
            suspendRequested = 0;
            suspendWithProgram(program);
            continue;
        }
        // A signal, or the program's end (SIGCHLD), writes to the wake pipe. The terminal is
        // only watched for a hangup: its input belongs to the program.
        pollfd watched[2] = { { wakeRead, POLLIN, 0 }, { inputFd, 0, 0 } };
        if (::poll(watched, 2, -1) > 0) {
            if (watched[0].revents != 0)
                drainWakePipe();
            if ((watched[1].revents & (POLLHUP | POLLERR)) != 0)
                hungUp = true;
        }
    }
}

void TerminalBackend::endLeftovers(pid_t program)
{
    using Clock = std::chrono::steady_clock;
    const auto politeUntil = Clock::now() + endingGrace;
    // Should /proc be missing, what cannot be found cannot hold up the game's end for long.
    const auto givenUpAt = politeUntil + std::chrono::seconds(1);
    std::vector<pid_t> told;
    for (;;) {
        pid_t reaped = 0;
        while ((reaped = ::waitpid(-1, nullptr, WNOHANG)) > 0)
            if (reaped == program)
                program = -1;
        if (reaped < 0 && errno == ECHILD)
            return; // none left
        const auto now = Clock::now();
        if (now >= givenUpAt)
            return;
        std::vector<pid_t> left = childProcesses();
        if (program > 0 && std::find(left.begin(), left.end(), program) == left.end())
            left.push_back(program);
        for (const pid_t child : left) {
            if (now >= politeUntil) {
                ::kill(child, SIGKILL);
            } else if (std::find(told.begin(), told.end(), child) == told.end()) {
                told.push_back(child);
                ::kill(child, SIGTERM);
                ::kill(child, SIGCONT); // A stopped process acts on nothing else.
            }
        }
        // An end of a child of ours wakes us through SIGCHLD; a scan now and then finds what
        // comes to us from further down, such as the children of a grandchild just ended.
        const auto wait = now < politeUntil
            ? std::chrono::ceil<std::chrono::milliseconds>(politeUntil - now)
            : std::chrono::milliseconds(50);
        pollfd watched { wakeRead, POLLIN, 0 };
        if (::poll(&watched, 1, static_cast<int>(std::min<long long>(wait.count(), 50))) > 0)
            drainWakePipe();
    }
}

void TerminalBackend::suspendWithProgram(pid_t program)
{
    // Ctrl-Z reached the program too, but it may ignore it: it is stopped for sure, and the
    // terminal is taken from it only once it can no longer write.
    ::kill(program, SIGSTOP);
    siginfo_t info {};
    while (::waitid(P_PID, static_cast<id_t>(program), &info, WSTOPPED | WEXITED | WNOWAIT) < 0
        && errno == EINTR)
        if (quitSignal != 0)
            return;
    if (info.si_code != CLD_STOPPED) {
        suspendRequested = 1; // It ended: the game stops on its own after taking back the terminal.
        return;
    }
    termios programModes {};
    const bool modesKnown = ::tcgetattr(outputFd, &programModes) == 0;
    // The shell gets the terminal as it expects it: whatever the program was writing ended,
    // its screen left, the cursor shown and the shell's modes.
    send("\x18" + capabilityText("sgr0") + capabilityText("rmcup") + capabilityText("cnorm"));
    reset_shell_mode();

    stopUntilInFront();
    if (givenBack)
        return; // The wait ends the program and the game, leaving the terminal to the shell.

    if (modesKnown)
        ::tcsetattr(outputFd, TCSADRAIN, &programModes);
    send(capabilityText("smcup") + capabilityText("civis")); // A picture has no cursor.
    ::kill(program, SIGCONT);
    // The program draws its screen again as after a change of size, which it may well be.
    ::kill(program, SIGWINCH);
}
