#include "platform/TerminalBackend.h"

#include "base/JobControl.h"
#include "base/Utf8.h"
#include "i18n/Translate.h"
#include "platform/ProgramRunner.h"
#include "platform/Signals.h"
#include "platform/TerminfoSequences.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <fcntl.h>
#include <langinfo.h>
#include <ncursesw/curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

// How long an Escape may wait for the rest of its sequence. A key comes in one go, but a
// terminal's late answer over a slow link may come a byte at a time, and its Escape alone must
// not end a wait for a key; an Escape pressed alone counts after this.
constexpr std::chrono::milliseconds escapeWait { 500 };

// How long past its time a timed picture's viewer may run on before it is ended: the terminal's
// answers may hold it up that long, and a busy machine more.
constexpr std::chrono::seconds viewerGrace { 10 };

// How long a terminal asked to grow may take to do it.
constexpr std::chrono::milliseconds growWait { 1000 };

// The exit status of a game whose terminal hung up or whose input ended: as if by SIGHUP.
constexpr int hangupStatus = 128 + SIGHUP;

constexpr std::string_view smallTerminalNotice
    = N_("Ikkuna on liian pieni. Suurenna se vähintään 80×25 merkin kokoiseksi, niin peli jatkuu.");
// Many a window ignores the request to grow (a stock xterm's window operations are off).
constexpr std::string_view smallWindowHelp = N_("Vedä ikkunaa reunasta tai kulmasta suuremmaksi. "
                                                "Xtermin saa oikean kokoiseksi heti alussa "
                                                "komennolla xterm -geometry 80x25.");

bool backendOpen = false;

bool localeIsUtf8()
{
    return std::string_view(::nl_langinfo(CODESET)) == "UTF-8";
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

// A value from the environment as it may be shown in a message: what is not printable ASCII
// (a control character could retitle the window, or worse) as \xNN, and a long one cut short.
std::string shownValue(std::string_view value)
{
    constexpr std::size_t longest = 40;
    std::string shown;
    for (const char byte : value.substr(0, longest)) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x20 && code < 0x7F) {
            shown += byte;
        } else {
            constexpr char digits[] = "0123456789abcdef";
            shown += "\\x";
            shown += digits[code >> 4];
            shown += digits[code & 0xF];
        }
    }
    if (value.size() > longest)
        shown += "...";
    return shown;
}

} // namespace

// The C locale, and one that is not there, say nothing of the terminal (as over ssh or in a
// container), which is then taken to be UTF-8, as most are.
std::optional<CharacterSet> useLocaleCharacters()
{
    const char* name = std::setlocale(LC_CTYPE, "");
    if (localeIsUtf8())
        return CharacterSet();
    if (name && std::string_view(name) != "C" && std::string_view(name) != "POSIX")
        if (std::optional<CharacterSet> oneByte = CharacterSet::oneByteOfLocale())
            return oneByte;
    if (std::setlocale(LC_CTYPE, "C.UTF-8") && localeIsUtf8())
        return CharacterSet();
    return std::nullopt;
}

std::unique_ptr<TerminalBackend> TerminalBackend::open(
    std::string& failure, TerminalStreams streams)
{
    assert(!backendOpen);
    const std::optional<CharacterSet> characters = useLocaleCharacters();
    if (!characters) {
        failure = tr("tarvitsee UTF-8-merkistön, eikä C.UTF-8 ole saatavilla");
        return nullptr;
    }
    // Our handlers go in first, so that ncurses leaves these signals to us.
    if (!watchSignals(failure))
        return nullptr;

    // The type is looked at first, with nothing sent and no mode changed, so that a refusal
    // leaves the terminal as it was.
    const char* type = std::getenv("TERM");
    ::screen* curses = nullptr;
    if (terminalCanBeUsed(::fileno(streams.output)))
        curses = newterm(nullptr, streams.output, streams.input);
    if (!curses) {
        stopWatchingSignals();
        failure = type && *type
            ? tr("päätteen tyyppiä \"{type}\" ei voi käyttää", { { "type", shownValue(type) } })
            : std::string(tr("TERM ei kerro, mikä pääte on"));
        return nullptr;
    }
    backendOpen = true;
    return std::unique_ptr<TerminalBackend>(new TerminalBackend(streams, curses, *characters));
}

TerminalBackend::TerminalBackend(
    TerminalStreams streams, ::screen* curses, const CharacterSet& characters)
    : streams(streams)
    , curses(curses)
    , inputFd(::fileno(streams.input))
    , outputFd(::fileno(streams.output))
    , characters(characters)
    , parser(characters)
{
    if (has_colors()) {
        start_color();
        // Curses clears in the terminal's own colours, so that a terminal without bce is cleared
        // by its clear alone rather than by 2000 blanks, which the painter would then draw over.
        use_default_colors();
        depth = colourDepthFor(COLORS);
    }
    cbreak();
    noecho();
    nonl();
    // ncurses would cut an update short whenever a key is waiting; we read the keys ourselves.
    typeahead(-1);
    scrollok(stdscr, FALSE);
    leaveok(stdscr, FALSE);
    // Ctrl-S would freeze the output until Ctrl-Q; a game has no use for flow control.
    termios modes {};
    Newline newline = Newline::WithReturn;
    if (::tcgetattr(outputFd, &modes) == 0) {
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
        ::tcsetattr(outputFd, TCSANOW, &modes);
        // nonl() leaves a newline a line feed, which moves the cursor down and no more.
        if (!(modes.c_oflag & OPOST) || !(modes.c_oflag & (ONLCR | ONLRET)))
            newline = Newline::LineFeed;
    }
    painter.emplace(readSequences(has_colors() ? COLORS : 0, newline), depth, characters);
    speaksAnsi = capabilityText("cup").rfind("\x1b[", 0) == 0;
    def_prog_mode();
    askToGrow();
    takeSize();
}

void TerminalBackend::askToGrow()
{
    // xterm and the terminals that follow it (VTE's among them) take a size asked of them; a
    // console or a window in a multiplexer cannot, and other types may not speak ANSI at all.
    const char* type = std::getenv("TERM");
    inWindow = type && std::string_view(type).substr(0, 5) == "xterm" && speaksAnsi;
    if (!inWindow)
        return;
    winsize size {};
    if (::ioctl(outputFd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0
        || (size.ws_row >= screenRows && size.ws_col >= screenColumns))
        return;
    // Never smaller than it is, in either direction.
    send("\x1b[8;" + std::to_string(std::max<int>(size.ws_row, screenRows)) + ";"
        + std::to_string(std::max<int>(size.ws_col, screenColumns)) + "t");
    // A terminal that grows says so with SIGWINCH; one that will not says nothing, and the
    // notice follows after a short while.
    using Clock = std::chrono::steady_clock;
    const auto givenUpAt = Clock::now() + growWait;
    for (auto now = Clock::now(); now < givenUpAt && quitSignal() == 0; now = Clock::now()) {
        pollfd watched { signalWakeDescriptor(), POLLIN, 0 };
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(givenUpAt - now);
        if (::poll(&watched, 1, static_cast<int>(left.count())) > 0)
            drainSignalWakeUps();
        if (takeResize())
            return;
    }
}

TerminalBackend::~TerminalBackend()
{
    leaveCurses();
    delscreen(curses);
    stopWatchingSignals();
    backendOpen = false;
}

void TerminalBackend::leaveCurses()
{
    if (!inCurses)
        return;
    // A terminal still handed over is left as the program left it, done by then: curses ended
    // once already, and ncurses 6.5 does nothing of a second end (6.4 did it all again).
    if (!givenBack && !isendwin()) {
        send(painter->release());
        endwin();
    }
    std::fflush(streams.output);
    inCurses = false;
}

void TerminalBackend::finish(const Screen& screen)
{
    leaveCurses();
    const std::string text = painter->printed(screen);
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
    // The painter shows and hides the cursor itself; curses is never told.
    send(painter->paint(shown));
}

void TerminalBackend::drawNotice()
{
    werase(stdscr);
    const short pair = depth == ColourDepth::Monochrome ? 0 : colourPair(7, 0);
    wattr_set(stdscr, A_NORMAL, pair, nullptr);
    std::vector<std::string> lines
        = wrapWords(std::string(tr(smallTerminalNotice)), std::max(COLS, 1));
    if (inWindow) {
        lines.emplace_back();
        for (std::string& text : wrapWords(std::string(tr(smallWindowHelp)), std::max(COLS, 1)))
            lines.push_back(std::move(text));
    }
    for (int line = 0; line < LINES && line < static_cast<int>(lines.size()); ++line)
        mvwaddstr(stdscr, line, 0, characters.encoded(lines[line]).c_str());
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
    short foreground = -1, background = -1;
    if (depth != ColourDepth::Monochrome)
        pair_content(0, &foreground, &background);
    painter->cleared(
        TerminalColour { std::max<int>(foreground, -1), std::max<int>(background, -1) });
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
    if (quitSignal() != 0)
        throw InputClosed(128 + quitSignal());
    if (takeSuspendRequest())
        suspend();
    if (takeResize())
        takeSize();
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
    takeResize();
    takeSize(); // Someone else drew on the terminal, so all of the screen is sent again.
}

void TerminalBackend::suspend()
{
    handOverTerminal();
    stopUntilInFront();
    if (givenBack)
        throw InputClosed(128 + quitSignal());
    takeBackTerminal();
}

// A job continued while the shell keeps the terminal (bg, or kill %1, which continues a stopped
// job so that it hears its signal) must not touch the terminal: that would stop it again at
// once for want of the terminal, deaf to the signal that was to end it.
void TerminalBackend::stopUntilInFront()
{
    for (;;) {
        stopAsTheShellAsked();
        if (quitSignal() != 0) {
            givenBack = true;
            return;
        }
        const pid_t front = ::tcgetpgrp(outputFd);
        if (front < 0 || front == ::getpgrp())
            return;
        // Without a shell to continue it the stop does nothing; this waits instead of spinning.
        pollfd watched { signalWakeDescriptor(), POLLIN, 0 };
        if (::poll(&watched, 1, 100) > 0)
            drainSignalWakeUps();
    }
}

void TerminalBackend::forgetLateAnswers()
{
    if (parser.answersDue() > 0 && std::chrono::steady_clock::now() >= answersGivenUpAt)
        parser.giveUpAnswers();
}

AnswersDue TerminalBackend::answersToHand()
{
    forgetLateAnswers();
    AnswersDue due;
    if (parser.answersDue() == 0) {
        // Nothing is an answer: what waits is a key, given before the program reads on.
        if (std::optional<Key> key = parser.flush(); key && !tooSmall)
            keys.push_back(*key);
        return due;
    }
    due.count = parser.answersDue();
    due.left = std::chrono::ceil<std::chrono::milliseconds>(
        answersGivenUpAt - std::chrono::steady_clock::now());
    due.begun = parser.begun();
    return due;
}

void TerminalBackend::takeAnswers(const AnswersDue& due)
{
    parser = KeyParser(characters);
    parser.expectAnswers(due.count);
    answersGivenUpAt = std::chrono::steady_clock::now() + due.left;
    for (const Key& key : parser.feed(due.begun))
        if (!tooSmall)
            keys.push_back(key);
}

void TerminalBackend::readInput()
{
    char bytes[4096];
    const ssize_t count = ::read(inputFd, bytes, sizeof bytes);
    forgetLateAnswers();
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
        // A begun sequence waits for its rest: an answer due until its time is up, anything else
        // as long as a key's bytes may take.
        forgetLateAnswers();
        if (parser.pending()) {
            const auto rest = parser.answersDue() > 0
                ? std::max(
                    std::chrono::ceil<std::chrono::milliseconds>(answersGivenUpAt - Clock::now()),
                    std::chrono::milliseconds(1))
                : escapeWait;
            const int restWait = static_cast<int>(std::min<long long>(rest.count(), 60'000));
            wait = wait < 0 ? restWait : std::min(wait, restWait);
        }

        pollfd watched[2] = { { inputFd, POLLIN, 0 }, { signalWakeDescriptor(), POLLIN, 0 } };
        const int ready = ::poll(watched, 2, wait);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            throw InputClosed(hangupStatus);
        }
        if (ready == 0) {
            forgetLateAnswers();
            if (parser.answersDue() > 0)
                continue;
            if (std::optional<Key> key = parser.flush(); key && !tooSmall)
                keys.push_back(*key);
            continue;
        }
        if (watched[1].revents != 0)
            drainSignalWakeUps();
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
    // The viewer speaks ANSI whatever the terminal, so another kind of terminal shows no picture.
    if (!speaksAnsi)
        return false;
    const std::string path
        = pictures.folder.empty() ? std::string(file) : pictures.folder + "/" + std::string(file);
    // A viewer that never ends holds up the game no longer than its time and a grace.
    return runCommand({ pictures.viewer, path, std::to_string(duration.count()) },
        std::chrono::steady_clock::now() + duration + viewerGrace);
}

namespace {

// What a program wrote on the pipe it was handed, once it has ended.
std::string readHandedBack(int fd)
{
    std::string text;
    char bytes[1024];
    ssize_t count = 0;
    while ((count = ::read(fd, bytes, sizeof bytes)) > 0 || (count < 0 && errno == EINTR))
        if (count > 0)
            text.append(bytes, static_cast<std::size_t>(count));
    return text;
}

} // namespace

bool TerminalBackend::runCommand(
    const std::vector<std::string>& arguments, std::chrono::steady_clock::time_point endBy)
{
    actOnSignals();
    if (arguments.empty())
        return false;
    // The answers due go to the program, which reads the terminal now, and come back from it
    // through a pipe; a program that hands back nothing has read none of them.
    const AnswersDue handed = answersToHand();
    std::vector<std::string> environment;
    for (const std::string& variable : programEnvironment())
        if (!variable.starts_with(std::string(answersVariable) + "=")
            && !variable.starts_with(std::string(answersDescriptorVariable) + "="))
            environment.push_back(variable);
    if (handed.count > 0)
        environment.push_back(std::string(answersVariable) + "=" + answersDueText(handed));
    int handBack[2] = { -1, -1 };
    if (::pipe2(handBack, O_CLOEXEC | O_NONBLOCK) == 0)
        environment.push_back(std::string(answersDescriptorVariable) + "=3");
    handOverTerminal();
    const pid_t program = startProgram(arguments, environment, handBack[1]);
    if (handBack[1] >= 0)
        ::close(handBack[1]);
    const bool succeeded = program > 0 && waitForProgramOnTerminal(program, endBy);
    if (handBack[0] >= 0) {
        if (const std::optional<AnswersDue> back = parseAnswersDue(readHandedBack(handBack[0])))
            takeAnswers(*back);
        ::close(handBack[0]);
    }
    takeBackTerminal();
    actOnSignals();
    return succeeded;
}

bool TerminalBackend::waitForProgramOnTerminal(
    pid_t program, std::chrono::steady_clock::time_point endBy)
{
    for (;;) {
        const ProgramWait wait = waitForProgram(program, inputFd, endBy);
        switch (wait) {
        case ProgramWait::Succeeded:
        case ProgramWait::Failed:
            // Told to end while stopped, the game may find the program ended before it runs
            // again: the terminal is the shell's by now, and taking it back would stop the game.
            if (givenBack)
                throw InputClosed(128 + quitSignal());
            return wait == ProgramWait::Succeeded;
        case ProgramWait::EndGame:
            if (!givenBack)
                leaveProgramsTerminal();
            throw InputClosed(quitSignal() != 0 ? 128 + quitSignal() : hangupStatus);
        case ProgramWait::Stop: {
            // The time stopped does not count towards the program's.
            const auto stoppedAt = std::chrono::steady_clock::now();
            suspendWithProgram(program);
            if (endBy != std::chrono::steady_clock::time_point::max())
                endBy += std::chrono::steady_clock::now() - stoppedAt;
            break;
        }
        }
    }
}

void TerminalBackend::leaveProgramsTerminal()
{
    // It may have been stopped or ended in the middle of a sequence (CAN ends it), in colour,
    // on its own screen.
    send("\x18" + capabilityText("sgr0") + capabilityText("rmcup") + capabilityText("cnorm"));
    reset_shell_mode();
}

void TerminalBackend::suspendWithProgram(pid_t program)
{
    // Ctrl-Z reached the program too, but it may ignore it: it is stopped for sure, and the
    // terminal is taken from it only once it can no longer write.
    if (!stopProgram(program)) {
        if (quitSignal() == 0)
            requestSuspend(); // It ended: the game stops on its own after taking back the terminal.
        return;
    }
    termios programModes {};
    const bool modesKnown = ::tcgetattr(outputFd, &programModes) == 0;
    leaveProgramsTerminal();

    stopUntilInFront();
    if (givenBack)
        return; // The wait ends the program and the game, leaving the terminal to the shell.

    if (modesKnown)
        ::tcsetattr(outputFd, TCSADRAIN, &programModes);
    send(capabilityText("smcup") + capabilityText("civis")); // A picture has no cursor.
    continueProgram(program);
}
