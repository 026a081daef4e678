#include "pcxview/Display.h"

#include "base/AnswersDue.h"
#include "base/JobControl.h"
#include "base/KeyParser.h"
#include "pcxview/Terminfo.h"

#include <algorithm>
#include <cerrno>
#include <chafa.h>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <limits>
#include <memory>
#include <optional>
#include <poll.h>
#include <string_view>
#include <sys/ioctl.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a terminal on a slow link to answer, short enough not to be seen.
constexpr std::chrono::milliseconds answerWait { 150 };
// How long the rest of the escape sequence of a key that ended the picture may take to come.
constexpr std::chrono::milliseconds sequenceRestWait { 50 };
// How long the rest of what a read left begun may take, with no answer due: as the game waits
// for the rest of an Escape, so that nothing of it reaches the game.
constexpr std::chrono::milliseconds readRestWait { 500 };

volatile std::sig_atomic_t stopRequested = 0;
volatile std::sig_atomic_t resized = 0;
volatile std::sig_atomic_t suspended = 0; // Ctrl-Z came, and the viewer has not gone on since
volatile std::sig_atomic_t continued = 0;
timespec suspendedAt {}; // written by the handler before `suspended`, read after it
bool ownJob = false; // a job of its own, started by a shell: it hands the terminal back itself

void onStop(int)
{
    stopRequested = 1;
}
void onResize(int)
{
    resized = 1;
}
void onSuspend(int)
{
    if (!suspended)
        ::clock_gettime(CLOCK_MONOTONIC, &suspendedAt);
    continued = 0;
    suspended = 1;
    // In another program's job (the game's) the viewer stops at once with it, as it would
    // without a handler; that program gives the terminal to the shell and back.
    if (!ownJob)
        ::raise(SIGSTOP);
}
void onContinue(int)
{
    continued = 1;
}

// The time since Ctrl-Z, by the clock the handler read.
std::chrono::nanoseconds timeSuspended()
{
    timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return std::chrono::seconds(now.tv_sec - suspendedAt.tv_sec)
        + std::chrono::nanoseconds(now.tv_nsec - suspendedAt.tv_nsec);
}

void writeAll(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        text.remove_prefix(std::size_t(written));
    }
}

struct TerminalSize {
    int columns = 80;
    int rows = 25;
    int cellWidth = 10; // pixels, a common guess when the terminal does not tell
    int cellHeight = 20;
};

TerminalSize terminalSize()
{
    TerminalSize size;
    winsize window {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_col > 0
        && window.ws_row > 0) {
        size.columns = window.ws_col;
        size.rows = window.ws_row;
        if (window.ws_xpixel >= window.ws_col && window.ws_ypixel >= window.ws_row) {
            size.cellWidth = window.ws_xpixel / window.ws_col;
            size.cellHeight = window.ws_ypixel / window.ws_row;
        }
    }
    return size;
}

// The guess from the terminal's name, for a terminal that terminfo does not know.
ChafaCanvasMode coloursByName(ChafaTermInfo* info)
{
#ifdef KURVIMESTARI_CHAFA_BEST_CANVAS_MODE
    return chafa_term_info_get_best_canvas_mode(info);
#else
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_DIRECT))
        return CHAFA_CANVAS_MODE_TRUECOLOR;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_256))
        return CHAFA_CANVAS_MODE_INDEXED_240; // The first 16 are often set by the user.
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_16))
        return CHAFA_CANVAS_MODE_INDEXED_16;
    if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_SET_COLOR_FGBG_8))
        return CHAFA_CANVAS_MODE_INDEXED_8;
    return CHAFA_CANVAS_MODE_FGBG;
#endif
}

// Symbols take any colour where the terminal answered so, whatever its name (xterm is often
// named for 8 colours), or where COLORTERM says so of a terminal with 256; else as many colours
// as the terminfo entry gives, as the game's own screens do.
ChafaCanvasMode symbolColours(ChafaTermInfo* info, bool answeredAnyColour)
{
    const std::optional<int> colours = terminfoColours();
    const char* colourTerm = std::getenv("COLORTERM");
    const std::string_view direct = colourTerm == nullptr ? "" : colourTerm;
    if (answeredAnyColour
        || ((direct == "truecolor" || direct == "24bit") && colours.value_or(256) >= 256))
        return CHAFA_CANVAS_MODE_TRUECOLOR;
    if (!colours)
        return coloursByName(info);
    if (*colours >= 1 << 24)
        return CHAFA_CANVAS_MODE_TRUECOLOR;
    if (*colours >= 256)
        return CHAFA_CANVAS_MODE_INDEXED_240; // The first 16 are often set by the user.
    if (*colours >= 16)
        return CHAFA_CANVAS_MODE_INDEXED_16;
    if (*colours >= 8)
        return CHAFA_CANVAS_MODE_INDEXED_8;
    return CHAFA_CANVAS_MODE_FGBG;
}

ChafaPixelMode pixelMode(Graphics graphics)
{
    switch (graphics) {
    case Graphics::Kitty:
        return CHAFA_PIXEL_MODE_KITTY;
    case Graphics::Iterm:
        return CHAFA_PIXEL_MODE_ITERM2;
    case Graphics::Sixel:
        return CHAFA_PIXEL_MODE_SIXELS;
    case Graphics::Symbols:
        break;
    }
    return CHAFA_PIXEL_MODE_SYMBOLS;
}

bool utf8Terminal()
{
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

std::string moveTo(int row, int column)
{
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
}

// Kitty keeps its pictures apart from the text, so clearing the screen leaves them; this
// removes every picture we placed.
constexpr std::string_view kittyDeleteAll = "\x1b_Ga=d,q=2\x1b\\";

Graphics shownGraphics = Graphics::Symbols;

// The alternate screen, cleared in black as the game's screens are, without a cursor.
constexpr std::string_view holdScreen = "\x1b[?1049h\x1b[?25l\x1b[0;40m\x1b[2J";

} // namespace

TerminalHold::TerminalHold()
{
    if (::tcgetattr(STDIN_FILENO, &saved) != 0)
        return;
    raw = saved;
    // ISIG stays: Ctrl-C and Ctrl-Z are signals to the whole foreground job, never keys.
    raw.c_lflag &= ~tcflag_t(ICANON | ECHO | IEXTEN);
    raw.c_iflag &= ~tcflag_t(IXON | ICRNL);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (::tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0)
        return;
    taken = true;
    writeAll(holdScreen);
}

TerminalHold::~TerminalHold()
{
    release();
}

void TerminalHold::release()
{
    // Ended while the shell has the terminal (a stopped game killed), the terminal was given
    // back already, and touching it would only stop the viewer again.
    const pid_t front = ::tcgetpgrp(STDIN_FILENO);
    if (!taken || (front >= 0 && front != ::getpgrp()))
        return;
    if (shownGraphics == Graphics::Kitty)
        writeAll(kittyDeleteAll);
    writeAll("\x1b[0m\x1b[2J\x1b[H\x1b[?25h\x1b[?1049l");
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

void TerminalHold::retake()
{
    if (!taken)
        return;
    ::tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    writeAll(holdScreen);
}

TerminalReplies TerminalReplies::handedOn()
{
    TerminalReplies replies;
    const char* text = std::getenv(answersVariable);
    const std::optional<AnswersDue> due = parseAnswersDue(text == nullptr ? "" : text);
    if (!due || due->count == 0)
        return replies;
    replies.due = due->count;
    replies.givenUpAt = Clock::now() + due->left;
    replies.sorter.take(due->begun);
    return replies;
}

void TerminalReplies::asked()
{
    ++due;
    givenUpAt = std::max(givenUpAt, Clock::now() + answerPatience);
}

bool TerminalReplies::pending() const
{
    return sorter.attributesSeen() < due && Clock::now() < givenUpAt;
}

void TerminalReplies::handBack() const
{
    const char* descriptor = std::getenv(answersDescriptorVariable);
    int fd = -1;
    if (descriptor == nullptr
        || std::from_chars(descriptor, descriptor + std::strlen(descriptor), fd).ec != std::errc()
        || fd < 0)
        return;
    AnswersDue left;
    if (pending()) {
        left.count = due - sorter.attributesSeen();
        left.left = std::chrono::ceil<std::chrono::milliseconds>(givenUpAt - Clock::now());
        left.begun = sorter.begun();
    }
    const std::string text = answersDueText(left);
    [[maybe_unused]] const ssize_t sent = ::write(fd, text.data(), text.size());
}

TerminalAnswers askTerminal(TerminalReplies& replies, bool& keyPressed)
{
    writeAll(terminalQuestions);
    replies.asked();
    InputSorter& sorter = replies.sorter;
    keyPressed = false;
    const Clock::time_point deadline = Clock::now() + answerWait;
    while (sorter.attributesSeen() < replies.due && !stopRequested) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            break;
        pollfd input { STDIN_FILENO, POLLIN, 0 };
        const int ready = ::poll(&input, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || !(input.revents & POLLIN))
            break;
        char bytes[256];
        const ssize_t got = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        // The answers are read to their end all the same, so that none is left for the game.
        if (sorter.take(std::string_view(bytes, std::size_t(got))))
            keyPressed = true;
    }
    return sorter.answers();
}

Drawing findDrawing(PictureSetting setting, TerminalReplies& replies)
{
    switch (setting) {
    case PictureSetting::Kitty:
        return { Graphics::Kitty };
    case PictureSetting::Iterm:
        return { Graphics::Iterm };
    case PictureSetting::Sixel:
        return { Graphics::Sixel };
    case PictureSetting::Symbols:
    case PictureSetting::Auto:
    case PictureSetting::Off:
        break;
    }
    const Surroundings surroundings = Surroundings::ofThisProcess();
    if (!worthAsking(surroundings))
        return { Graphics::Symbols };
    // Symbols chosen still take any colour where the terminal does.
    bool keyPressed = false;
    const TerminalAnswers answers = askTerminal(replies, keyPressed);
    const Graphics graphics = setting == PictureSetting::Symbols
        ? Graphics::Symbols
        : chooseGraphics(answers, surroundings);
    return { graphics, answers.anyColour, keyPressed };
}

namespace {

// Gives back what libchafa made, each by its own call.
struct ChafaFree {
    void operator()(ChafaTermInfo* info) const { chafa_term_info_unref(info); }
    void operator()(ChafaSymbolMap* symbols) const { chafa_symbol_map_unref(symbols); }
    void operator()(ChafaCanvasConfig* config) const { chafa_canvas_config_unref(config); }
    void operator()(ChafaCanvas* canvas) const { chafa_canvas_unref(canvas); }
    void operator()(GString* text) const { g_string_free(text, TRUE); }
};
template <typename T> using Chafa = std::unique_ptr<T, ChafaFree>;

// What libchafa knows of the terminal by its name, with what it answered for.
Chafa<ChafaTermInfo> terminalInfo(const Drawing& drawing)
{
    Chafa<ChafaTermInfo> info { chafa_term_db_detect(chafa_term_db_get_default(), environ) };
    // The name may not tell of the pixels or colours that the terminal answered for.
    const Chafa<ChafaTermInfo> fallback { chafa_term_db_get_fallback_info(
        chafa_term_db_get_default()) };
    if (drawing.graphics != Graphics::Symbols || drawing.anyColour)
        chafa_term_info_supplement(info.get(), fallback.get());
    return info;
}

// The symbols to draw with, as the terminal shows them: whole, half, quarter and eighth blocks
// only, as thin box-drawing strokes make surfaces look dusty (compared side by side at 80x25,
// docs/pictures/README.md).
Chafa<ChafaSymbolMap> symbolMap()
{
    Chafa<ChafaSymbolMap> symbols { chafa_symbol_map_new() };
    switch (chooseSymbols(Surroundings::ofThisProcess(), utf8Terminal())) {
    case SymbolSet::Blocks:
        chafa_symbol_map_add_by_tags(
            symbols.get(), ChafaSymbolTags(CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_SPACE));
        break;
    case SymbolSet::ConsoleBlocks:
        chafa_symbol_map_add_by_tags(symbols.get(), CHAFA_SYMBOL_TAG_SPACE);
        chafa_symbol_map_add_by_range(symbols.get(), 0x2588, 0x2588); // full block
        chafa_symbol_map_add_by_range(symbols.get(), 0x2591, 0x2592); // light and medium shade
        break;
    case SymbolSet::Letters:
        chafa_symbol_map_add_by_tags(symbols.get(), CHAFA_SYMBOL_TAG_ASCII);
        break;
    }
    return symbols;
}

// How the picture is drawn on `columns` by `rows` cells: each cell's colours by the median,
// which keeps edges and lettering sharp; no dithering, which turns smooth skies into noise;
// nearest colours judged by eye (DIN99d) among 240 or more, but plainly (RGB) among 16 or 8,
// where DIN99d turns a brown road red.
Chafa<ChafaCanvasConfig> canvasConfig(ChafaCanvasMode colours, Graphics graphics, int columns,
    int rows, const TerminalSize& size, ChafaSymbolMap* symbols)
{
    const bool fewColours = colours == CHAFA_CANVAS_MODE_INDEXED_16
        || colours == CHAFA_CANVAS_MODE_INDEXED_8 || colours == CHAFA_CANVAS_MODE_FGBG;
    Chafa<ChafaCanvasConfig> config { chafa_canvas_config_new() };
    chafa_canvas_config_set_canvas_mode(config.get(), colours);
    chafa_canvas_config_set_pixel_mode(config.get(), pixelMode(graphics));
    chafa_canvas_config_set_geometry(config.get(), columns, rows);
    chafa_canvas_config_set_cell_geometry(config.get(), size.cellWidth, size.cellHeight);
    chafa_canvas_config_set_symbol_map(config.get(), symbols);
    chafa_canvas_config_set_color_extractor(config.get(), CHAFA_COLOR_EXTRACTOR_MEDIAN);
    chafa_canvas_config_set_color_space(
        config.get(), fewColours ? CHAFA_COLOR_SPACE_RGB : CHAFA_COLOR_SPACE_DIN99D);
    chafa_canvas_config_set_dither_mode(config.get(), CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_work_factor(config.get(), 1.0f); // the best fit; 80x25 cells are quick
    return config;
}

// The bytes that clear the screen and put the `printed` picture with its top left corner at
// `top`, `left`.
std::string placedPicture(std::string_view printed, Graphics graphics, int top, int left)
{
    std::string out;
    if (shownGraphics == Graphics::Kitty)
        out += kittyDeleteAll;
    // The margins the picture leaves are black, as the game's screens are, whatever the
    // terminal's own background.
    out += "\x1b[0;40m\x1b[2J";
    // Symbols come as rows ended by line feeds; each row is placed on its own so that the
    // picture can be centred. Pixels come as one sequence, drawn from the cursor.
    if (graphics != Graphics::Symbols) {
        out += moveTo(top, left);
        out += printed;
    }
    for (int row = top; graphics == Graphics::Symbols && !printed.empty(); ++row) {
        const std::size_t end = printed.find('\n');
        out += moveTo(row, left);
        out += printed.substr(0, end);
        printed.remove_prefix(end == std::string_view::npos ? printed.size() : end + 1);
    }
    out += "\x1b[0m";
    return out;
}

} // namespace

void drawPicture(const Picture& picture, const Drawing& drawing)
{
    const Graphics graphics = drawing.graphics;
    const TerminalSize size = terminalSize();
    const Chafa<ChafaTermInfo> info = terminalInfo(drawing);
    // Pixels carry their own palette; the terminal's text colours matter only for symbols.
    const ChafaCanvasMode colours = graphics == Graphics::Symbols
        ? symbolColours(info.get(), drawing.anyColour)
        : CHAFA_CANVAS_MODE_TRUECOLOR;

    // The bottom row stays free so that a picture in pixels never scrolls the screen.
    int columns = size.columns;
    int rows = std::max(1, size.rows - 1);
    const float fontRatio = float(size.cellWidth) / float(size.cellHeight);
    chafa_calc_canvas_geometry(
        picture.width, picture.height, &columns, &rows, fontRatio, TRUE, FALSE);

    const Chafa<ChafaSymbolMap> symbols = symbolMap();
    const Chafa<ChafaCanvasConfig> config
        = canvasConfig(colours, graphics, columns, rows, size, symbols.get());
    const Chafa<ChafaCanvas> canvas { chafa_canvas_new(config.get()) };
    const std::vector<std::uint8_t> rgb = picture.toRgb();
    chafa_canvas_draw_all_pixels(canvas.get(), CHAFA_PIXEL_RGB8, rgb.data(), picture.width,
        picture.height, picture.width * 3);
    const Chafa<GString> printed { chafa_canvas_print(canvas.get(), info.get()) };

    writeAll(placedPicture(std::string_view(printed->str, printed->len), graphics,
        (size.rows - rows) / 2, (size.columns - columns) / 2));
    shownGraphics = graphics;
}

void installSignalHandlers()
{
    struct sigaction action { };
    sigemptyset(&action.sa_mask);
    action.sa_handler = onStop; // No SA_RESTART: the wait must wake up to see the flag.
    for (int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT })
        ::sigaction(signal, &action, nullptr);
    action.sa_handler = onResize;
    ::sigaction(SIGWINCH, &action, nullptr);
    ownJob = ::getpgrp() == ::getpid();
    action.sa_handler = onSuspend;
    ::sigaction(SIGTSTP, &action, nullptr);
    action.sa_handler = onContinue;
    ::sigaction(SIGCONT, &action, nullptr);
}

namespace {

// Reads the rest of an escape sequence that the key ending the picture began, a byte at a time
// so that nothing after it is taken: left unread, its rest would reach the game as typed text,
// however long the sequence is.
void takeRestOfSequence(KeyParser& typed)
{
    while (typed.pending() && !stopRequested) {
        pollfd input { STDIN_FILENO, POLLIN, 0 };
        const int ready = ::poll(&input, 1, int(sequenceRestWait.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0 || !(input.revents & POLLIN))
            return;
        char byte = 0;
        const ssize_t got = ::read(STDIN_FILENO, &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        typed.feed(std::string_view(&byte, 1));
    }
}

// The keys typed while the picture shows. Answers are no keys, those that come late in pieces
// while they are due included; whatever else comes is.
class KeyWatch {
public:
    explicit KeyWatch(TerminalReplies& replies)
        : replies(replies)
        , openedWhileDue(replies.pending()) // what is open now was handed on
    {
        // Every sequence is read to its end here, whatever it is, so that none of it reaches
        // the game.
        typed.expectAnswers(std::numeric_limits<int>::max());
    }

    // The longest wait for input within `left`: long waits are taken an hour at a time, and the
    // rest of what is begun is waited for until the answers' time is up while they are due,
    // else as long as a key's bytes may take.
    std::chrono::milliseconds slice(std::chrono::milliseconds left) const
    {
        const auto slice = std::min<std::chrono::milliseconds>(left, std::chrono::hours(1));
        if (!replies.sorter.open())
            return slice;
        if (!replies.pending())
            return std::min(slice, readRestWait);
        return std::min(slice,
            std::max(std::chrono::ceil<std::chrono::milliseconds>(replies.givenUpAt - Clock::now()),
                std::chrono::milliseconds(1)));
    }

    // Nothing came for a slice: whether what was begun is a key after all (Escape, Alt-P, ...),
    // with no answer due any more; an answer due and cut short is none.
    bool quietIsAKey()
    {
        InputSorter& sorter = replies.sorter;
        if (!sorter.open() || replies.pending())
            return false;
        return sorter.flush() || !openedWhileDue;
    }

    // Reads what waits on standard input: how the wait ends, or nothing while it goes on.
    std::optional<WaitEnd> read()
    {
        // One read takes the whole of what the key sent, escape sequences included.
        char keys[256];
        const ssize_t got = ::read(STDIN_FILENO, keys, sizeof keys);
        if (got < 0 && errno == EINTR)
            return std::nullopt;
        if (got <= 0)
            return WaitEnd::Closed;
        const std::string_view bytes(keys, std::size_t(got));
        typed.feed(bytes);
        const bool wasOpen = replies.sorter.open();
        const bool due = replies.pending();
        if (replies.sorter.take(bytes)) {
            takeRestOfSequence(typed);
            return WaitEnd::Key;
        }
        if (!wasOpen)
            openedWhileDue = due;
        return std::nullopt;
    }

private:
    TerminalReplies& replies;
    KeyParser typed;
    bool openedWhileDue;
};

// Whether a signal waits to be answered by the wait.
bool signalWaiting()
{
    return stopRequested || (suspended && ownJob) || continued || resized;
}

// Answers the signals that came, but for one that ends the wait. Ctrl-Z: a job of its own gives
// the terminal back and stops here; in the game's job the handler has stopped already.
// Continued, the picture is drawn again, as the screen was someone else's meanwhile, and the
// time stopped does not count towards its own, which moves `deadline`.
void answerSignals(
    Clock::time_point& deadline, const Picture& picture, const Drawing& drawing, TerminalHold& hold)
{
    if (suspended && ownJob) {
        hold.release();
        stopAsTheShellAsked();
        hold.retake();
        continued = 1;
    }
    if (continued) {
        continued = 0;
        if (suspended)
            deadline += std::chrono::duration_cast<Clock::duration>(timeSuspended());
        suspended = 0;
        resized = 1;
    }
    if (resized) {
        resized = 0;
        drawPicture(picture, drawing);
    }
}

// Holds back the signals the wait answers until it begins, so that one that comes after their
// flags were looked at always wakes it: it would otherwise wait unseen, a redraw with it.
// Returns the mask as it was.
sigset_t holdSignals()
{
    sigset_t held, open;
    sigemptyset(&held);
    for (int signal : { SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH, SIGTSTP, SIGCONT })
        sigaddset(&held, signal);
    ::sigprocmask(SIG_BLOCK, &held, &open);
    return open;
}

// What a wait for input came to.
enum class Input { Waiting, Quiet, Interrupted, Gone };

// Waits for input for `slice` at most, the held signals let through meanwhile by `open`, the
// mask from before they were held, which is put back afterwards.
Input waitForInput(std::chrono::milliseconds slice, const sigset_t& open)
{
    const timespec timeout { static_cast<time_t>(slice.count() / 1000),
        static_cast<long>(slice.count() % 1000) * 1'000'000 };
    pollfd input { STDIN_FILENO, POLLIN, 0 };
    const int ready = ::ppoll(&input, 1, &timeout, &open);
    ::sigprocmask(SIG_SETMASK, &open, nullptr);
    if (ready < 0)
        return errno == EINTR ? Input::Interrupted : Input::Gone;
    if (ready == 0)
        return Input::Quiet;
    // Hung up or in error: there is nobody to wait for.
    return input.revents & POLLIN ? Input::Waiting : Input::Gone;
}

} // namespace

WaitEnd waitForKeyOrTime(std::chrono::seconds time, const Picture& picture, const Drawing& drawing,
    TerminalHold& hold, TerminalReplies& replies)
{
    Clock::time_point deadline = Clock::now() + time;
    KeyWatch keys(replies);
    for (;;) {
        if (stopRequested)
            return WaitEnd::Signal;
        answerSignals(deadline, picture, drawing, hold);
        const sigset_t open = holdSignals();
        if (signalWaiting()) {
            ::sigprocmask(SIG_SETMASK, &open, nullptr);
            continue;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            ::sigprocmask(SIG_SETMASK, &open, nullptr);
            return WaitEnd::TimeOut;
        }
        switch (waitForInput(keys.slice(left), open)) {
        case Input::Interrupted:
            continue;
        case Input::Gone:
            return WaitEnd::Closed;
        case Input::Quiet:
            if (keys.quietIsAKey())
                return WaitEnd::Key;
            continue;
        case Input::Waiting:
            if (const std::optional<WaitEnd> end = keys.read())
                return *end;
            continue;
        }
    }
}
