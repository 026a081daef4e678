#include "base/Pcx.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A variable of the viewer's environment, left out when it has no value.
struct Variable {
    const char* name;
    const char* value;
};

// How the terminal answers the viewer's questions: nothing at all, or these bytes after a delay,
// all at once or a byte at a time, `apart` from each other; and all of it once more, `again`
// after that.
struct Answering {
    std::optional<std::string> answer;
    std::chrono::milliseconds delay { 0 };
    std::chrono::milliseconds apart { 0 };
    std::optional<std::chrono::milliseconds> again {};
};

constexpr std::string_view attributesQuestion = "\x1b[c";

// How many times `output` holds `lead`, then digits and semicolons, then `final`: the escape
// sequences of one kind that the viewer sent. (No std::regex: g++ 12 warns falsely inside it.)
int countSequences(std::string_view output, std::string_view lead, char final)
{
    int count = 0;
    for (std::size_t at = output.find(lead); at != std::string_view::npos;
         at = output.find(lead, at + 1)) {
        std::size_t end = at + lead.size();
        while (end < output.size()
            && ((output[end] >= '0' && output[end] <= '9') || output[end] == ';'))
            ++end;
        if (end < output.size() && output[end] == final)
            ++count;
    }
    return count;
}

// The viewer on a pseudo-terminal of 80x25, as the game starts it in a real one: an xterm
// outside any multiplexer unless the variables say otherwise.
class ViewerOnTerminal {
public:
    ViewerOnTerminal(const std::string& picture, const std::string& seconds,
        const std::vector<Variable>& variables = {}, Answering answering = {})
        : answering(std::move(answering))
    {
        winsize size {};
        size.ws_row = 25;
        size.ws_col = 80;
        child = ::forkpty(&master, nullptr, nullptr, &size);
        if (child == 0) {
            for (const char* name : { "TMUX", "STY", "TERM_PROGRAM", "LC_TERMINAL", "COLORTERM",
                     "KURVIMESTARI_PICTURES" })
                ::unsetenv(name);
            ::setenv("TERM", "xterm-256color", 1);
            ::setenv("LC_ALL", "C.UTF-8", 1);
            for (const Variable& variable : variables) {
                if (variable.value == nullptr)
                    ::unsetenv(variable.name);
                else
                    ::setenv(variable.name, variable.value, 1);
            }
            ::execl(PCXVIEW_PATH, PCXVIEW_PATH, picture.c_str(), seconds.c_str(), nullptr);
            ::_exit(127);
        }
        // Held open so that what the viewer leaves unread stays to be seen after it ends.
        if (child > 0)
            slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
    }

    ~ViewerOnTerminal()
    {
        if (child > 0 && !exitStatus) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        if (slave >= 0)
            ::close(slave);
        if (master >= 0)
            ::close(master);
    }

    bool started() const { return child > 0; }

    // Reads what the viewer draws until it has been quiet for a moment.
    void readUntilQuiet(std::chrono::milliseconds quiet, Clock::time_point deadline)
    {
        while (Clock::now() < deadline && readSome(quiet)) { }
    }

    // Reads until at least `size` bytes have come, then until the output is quiet: a busy
    // machine may keep the viewer from drawing for longer than any quiet time.
    void readPastThenQuiet(
        std::size_t size, std::chrono::milliseconds quiet, Clock::time_point deadline)
    {
        while (Clock::now() < deadline && output.size() < size)
            readSome(50ms);
        readUntilQuiet(quiet, deadline);
    }

    void press(const std::string& keys) { (void)::write(master, keys.data(), keys.size()); }
    void signal(int number) { ::kill(child, number); }

    // The exit status, once the viewer ends before the deadline.
    std::optional<int> waitForExit(Clock::time_point deadline)
    {
        while (Clock::now() < deadline) {
            readSome(50ms); // The viewer must never block on a full terminal.
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) {
                while (readSome(50ms)) { }
                exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                return exitStatus;
            }
        }
        return std::nullopt;
    }

    bool asked() const { return output.find(attributesQuestion) != std::string::npos; }

    // What the viewer left unread on its input, once it has ended.
    std::string leftUnread()
    {
        termios modes {};
        ::tcgetattr(slave, &modes);
        ::cfmakeraw(&modes); // A line not ended would stay hidden in line mode.
        ::tcsetattr(slave, TCSANOW, &modes);
        std::string left;
        char buffer[256];
        pollfd ready { slave, POLLIN, 0 };
        while (::poll(&ready, 1, 0) > 0) {
            const ssize_t got = ::read(slave, buffer, sizeof buffer);
            if (got <= 0)
                break;
            left.append(buffer, std::size_t(got));
        }
        return left;
    }

    bool echoesLines() const
    {
        termios modes {};
        return ::tcgetattr(master, &modes) == 0 && (modes.c_lflag & ECHO)
            && (modes.c_lflag & ICANON);
    }

    std::string output;

private:
    bool readSome(std::chrono::milliseconds wait)
    {
        answerWhenDue();
        if (answerDue)
            wait = std::min(wait,
                std::max(
                    0ms, std::chrono::ceil<std::chrono::milliseconds>(*answerDue - Clock::now())));
        pollfd ready { master, POLLIN, 0 };
        if (::poll(&ready, 1, int(wait.count())) <= 0)
            return answerWhenDue();
        char buffer[4096];
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        output.append(buffer, std::size_t(got));
        if (answering.answer && !answerDue && asked() && repeat.empty()) {
            answerDue = Clock::now() + answering.delay;
            repeat = *answering.answer;
        }
        answerWhenDue();
        return true;
    }

    // True when it has just answered, or sent the next byte of its answer.
    bool answerWhenDue()
    {
        if (!answerDue || Clock::now() < *answerDue || !answering.answer)
            return false;
        if (answering.apart > 0ms && answering.answer->size() > 1) {
            press(answering.answer->substr(0, 1));
            answering.answer->erase(0, 1);
            answerDue = Clock::now() + answering.apart;
            return true;
        }
        press(*answering.answer);
        answering.answer.reset();
        answerDue.reset();
        if (answering.again) {
            answering.answer = repeat;
            answerDue = Clock::now() + *answering.again;
            answering.again.reset();
        }
        return true;
    }

    Answering answering;
    std::string repeat; // the whole answer, to send again
    std::optional<Clock::time_point> answerDue;
    int master = -1;
    int slave = -1;
    pid_t child = -1;
    std::optional<int> exitStatus;
};

constexpr std::string_view enterAlternateScreen = "\x1b[?1049h";
constexpr std::string_view leaveAlternateScreen = "\x1b[?1049l";

struct PcxviewTerminalTest : ::testing::Test {
    std::filesystem::path picturePath = std::filesystem::temp_directory_path()
        / ("pcxview-terminal-test-" + std::to_string(::getpid()) + ".pcx");

    void SetUp() override
    {
        Picture picture;
        picture.width = 64;
        picture.height = 48;
        picture.pixels.resize(64 * 48);
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x)
                picture.at(x, y) = std::uint8_t((x / 8 + y / 8) % 2);
        }
        picture.palette[1] = { 250, 220, 40 };
        const std::vector<std::uint8_t> bytes = encodePcx(picture, eightBit);
        std::ofstream(picturePath, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    void TearDown() override { std::filesystem::remove(picturePath); }
};

} // namespace

TEST_F(PcxviewTerminalTest, ShowsThePictureUntilAKeyOrTheTimeThenGivesTheTerminalBack)
{
    enum class End { Key, Time, Signal };
    struct Case {
        const char* name;
        const char* seconds;
        End end;
        int exitStatus;
    };
    const Case cases[] = {
        { "a key ends a long wait", "1000000", End::Key, 0 },
        { "the time runs out", "1", End::Time, 0 },
        { "a signal ends the wait", "1000000", End::Signal, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerOnTerminal viewer(picturePath.string(), c.seconds);
        ASSERT_TRUE(viewer.started());
        const Clock::time_point start = Clock::now();
        viewer.readPastThenQuiet(201, 300ms, start + 20s);
        ASSERT_EQ(viewer.output.find(enterAlternateScreen), 0u) << "drew: " << viewer.output;
        EXPECT_GT(viewer.output.size(), 200u); // the picture in coloured symbols
        EXPECT_FALSE(viewer.echoesLines()); // keys are read raw while it is shown

        const std::size_t drawn = viewer.output.size();
        if (c.end == End::Key)
            viewer.press("x");
        if (c.end == End::Signal)
            viewer.signal(SIGTERM);
        const std::optional<int> status = viewer.waitForExit(start + 30s);
        ASSERT_TRUE(status) << "still waiting";
        EXPECT_EQ(*status, c.exitStatus);
        if (c.end == End::Time) {
            EXPECT_GE(Clock::now() - start, 1s);
        }
        // It clears what it drew and leaves the terminal as it found it.
        const std::string tail = viewer.output.substr(drawn);
        EXPECT_NE(tail.find("\x1b[2J"), std::string::npos);
        EXPECT_TRUE(tail.ends_with(leaveAlternateScreen)) << tail;
        EXPECT_TRUE(viewer.echoesLines());
    }
}

TEST_F(PcxviewTerminalTest, DrawsTheWayTheTerminalAnswersOrThePlayerChooses)
{
    enum class Drawn { Symbols, AnyColourSymbols, Sixel, Kitty, Iterm, Nothing };
    const char* const sixelTerminal = "\x1b[?63;1;2;4;6;9;15;16;22;28c";
    const char* const kittyTerminal = "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c";
    const char* const plainTerminal = "\x1b[?62;22c";
    const char* const anyColourTerminal = "\x1bP1$r0;38:2::1:2:3m\x1b\\\x1b[?64;1;2c";
    struct Case {
        const char* name;
        std::vector<Variable> variables;
        Answering answering;
        bool asked;
        Drawn drawn;
    };
    const Case cases[] = {
        { "sixel in the device attributes", {}, { sixelTerminal }, true, Drawn::Sixel },
        { "kitty answers its question", {}, { kittyTerminal }, true, Drawn::Kitty },
        { "neither", {}, { plainTerminal }, true, Drawn::Symbols },
        { "takes any colour", {}, { anyColourTerminal }, true, Drawn::AnyColourSymbols },
        { "takes any colour, named for 8", { { "TERM", "xterm" } }, { anyColourTerminal }, true,
            Drawn::AnyColourSymbols },
        { "says so in COLORTERM", { { "COLORTERM", "truecolor" } }, { plainTerminal }, true,
            Drawn::AnyColourSymbols },
        { "never answers", {}, {}, true, Drawn::Symbols },
        // Garbage outside an answer cannot be told from typing, and a key ends the picture.
        { "answers garbage in a string it never ends", {}, { "\x1b_Gi=31;O\x01junk\x1b[?6" }, true,
            Drawn::Symbols },
        { "answers too late", {}, { sixelTerminal, 1s }, true, Drawn::Symbols },
        { "answers late, a byte at a time", {}, { sixelTerminal, 300ms, 40ms }, true,
            Drawn::Symbols },
        { "answers twice", {}, { kittyTerminal, 0ms, 0ms, 300ms }, true, Drawn::Kitty },
        { "named for sixel, answers without", { { "TERM", "mlterm" } }, { plainTerminal }, true,
            Drawn::Symbols },
        { "iTerm tells by its environment", { { "TERM_PROGRAM", "iTerm.app" } }, { plainTerminal },
            true, Drawn::Iterm },
        { "inside tmux", { { "TMUX", "/tmp/tmux-0/default,1,0" } }, { sixelTerminal }, false,
            Drawn::Symbols },
        { "inside screen", { { "TERM", "screen-256color" }, { "STY", "1.pts-0.host" } },
            { sixelTerminal }, false, Drawn::Symbols },
        { "the Linux console", { { "TERM", "linux" } }, { sixelTerminal }, false, Drawn::Symbols },
        { "the player's sixel inside tmux",
            { { "TMUX", "/tmp/tmux-0/default,1,0" }, { "KURVIMESTARI_PICTURES", "sixel" } }, {},
            false, Drawn::Sixel },
        { "the player's kitty", { { "KURVIMESTARI_PICTURES", "kitty" } }, {}, false, Drawn::Kitty },
        { "the player's symbols", { { "KURVIMESTARI_PICTURES", "symbols" } }, { sixelTerminal },
            true, Drawn::Symbols },
        { "the player's symbols in any colour", { { "KURVIMESTARI_PICTURES", "symbols" } },
            { anyColourTerminal }, true, Drawn::AnyColourSymbols },
        { "an unknown word is no choice", { { "KURVIMESTARI_PICTURES", "bitmaps" } },
            { sixelTerminal }, true, Drawn::Sixel },
        { "pictures off", { { "KURVIMESTARI_PICTURES", "off" } }, { sixelTerminal }, false,
            Drawn::Nothing },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerOnTerminal viewer(picturePath.string(), "1000000", c.variables, c.answering);
        ASSERT_TRUE(viewer.started());
        const Clock::time_point start = Clock::now();
        if (c.drawn == Drawn::Nothing) {
            EXPECT_EQ(viewer.waitForExit(start + 5s), 0);
            EXPECT_EQ(viewer.output, "");
            continue;
        }
        // Quiet for longer than the terminal takes to answer late, so that its answer has come.
        viewer.readUntilQuiet(c.answering.delay + 500ms, start + 10s);
        EXPECT_EQ(viewer.asked(), c.asked);
        const bool sixel = countSequences(viewer.output, "\x1bP", 'q') > 0;
        const bool kitty = viewer.output.find("\x1b_Ga=T") != std::string::npos;
        const bool iterm = viewer.output.find("\x1b]1337;File=") != std::string::npos;
        // Symbols come row by row, each row placed on its own.
        const bool symbols = countSequences(viewer.output, "\x1b[", 'H') > 10;
        EXPECT_EQ(sixel, c.drawn == Drawn::Sixel);
        EXPECT_EQ(kitty, c.drawn == Drawn::Kitty);
        EXPECT_EQ(iterm, c.drawn == Drawn::Iterm);
        EXPECT_EQ(symbols, c.drawn == Drawn::Symbols || c.drawn == Drawn::AnyColourSymbols);
        const bool anyColour = viewer.output.find("\x1b[38;2;") != std::string::npos
            || viewer.output.find("\x1b[48;2;") != std::string::npos;
        EXPECT_EQ(anyColour, c.drawn == Drawn::AnyColourSymbols);
        // Of the block elements (U+2580 on) the Linux console's fonts have only the whole block
        // and the light and medium shades; elsewhere the finer blocks are used.
        if (symbols) {
            bool consoleBlocksOnly = true;
            for (std::size_t at = viewer.output.find("\xE2\x96");
                 at != std::string::npos && at + 2 < viewer.output.size();
                 at = viewer.output.find("\xE2\x96", at + 1)) {
                const unsigned char last = static_cast<unsigned char>(viewer.output[at + 2]);
                consoleBlocksOnly
                    = consoleBlocksOnly && (last == 0x88 || last == 0x91 || last == 0x92);
            }
            EXPECT_EQ(consoleBlocksOnly, std::string_view(c.name) == "the Linux console");
        }

        // The answers are no key: only the key ends the picture, and nothing is left unread.
        EXPECT_FALSE(viewer.waitForExit(Clock::now() + 200ms)) << "ended without a key";
        viewer.press("x");
        EXPECT_EQ(viewer.waitForExit(Clock::now() + 5s), 0);
        EXPECT_EQ(viewer.leftUnread(), "");
    }
}

// A key pressed at once, while the viewer asks the terminal what it draws, ends the picture as
// any other key does: two quick presses skip two pictures.
TEST_F(PcxviewTerminalTest, AKeyWhileTheTerminalIsAskedEndsThePicture)
{
    struct Case {
        const char* name;
        const char* input; // from the terminal as soon as it is asked
    };
    const Case cases[] = {
        { "a key, then the answer", "x\x1b[?62;22c" },
        { "the answer, then a key", "\x1b[?62;22cx" },
        { "an arrow key, then the answer", "\x1b[A\x1b[?62;22c" },
        { "a key from a terminal that never answers", "x" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerOnTerminal viewer(picturePath.string(), "1000000", {}, { c.input });
        ASSERT_TRUE(viewer.started());
        EXPECT_EQ(viewer.waitForExit(Clock::now() + 10s), 0) << "the key was lost";
        EXPECT_EQ(viewer.leftUnread(), "");
    }
}

TEST_F(PcxviewTerminalTest, OnceTheTerminalHasAnsweredWhatComesIsAKey)
{
    // Bytes that would begin an answer, typed after the answers are all in.
    const char* const inputs[] = { "\x1b_G", "\x1bP", "\x1b[?1;2" };
    for (const char* input : inputs) {
        SCOPED_TRACE(testing::PrintToString(std::string(input)));
        ViewerOnTerminal viewer(picturePath.string(), "1000000", {}, { "\x1b[?62;22c" });
        ASSERT_TRUE(viewer.started());
        const Clock::time_point start = Clock::now();
        viewer.readUntilQuiet(500ms, start + 10s);
        ASSERT_TRUE(viewer.asked());
        viewer.press(input);
        EXPECT_EQ(viewer.waitForExit(Clock::now() + 5s), 0);
    }
}

// An Escape typed while the terminal's answers may yet come (this one never answers) may begin a
// late answer; once nothing follows it, it is the key that ends the picture, and so is ESC [.
TEST_F(PcxviewTerminalTest, AnEscapeThatNothingFollowsEndsThePicture)
{
    for (const char* typed : { "\x1b", "\x1b[" }) {
        SCOPED_TRACE(testing::PrintToString(std::string(typed)));
        ViewerOnTerminal viewer(picturePath.string(), "1000000");
        ASSERT_TRUE(viewer.started());
        viewer.readUntilQuiet(500ms, Clock::now() + 10s);
        ASSERT_TRUE(viewer.asked());
        viewer.press(typed);
        EXPECT_EQ(viewer.waitForExit(Clock::now() + 10s), 0);
        EXPECT_EQ(viewer.leftUnread(), "");
    }
}

// Symbols are placed row under row, the picture centred both ways, the bottom row left free.
TEST_F(PcxviewTerminalTest, PlacesTheSymbolsCentredRowUnderRow)
{
    struct Case {
        const char* name;
        int width;
        int height;
    };
    const Case cases[] = { { "wide", 160, 30 }, { "tall", 48, 64 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture picture;
        picture.width = c.width;
        picture.height = c.height;
        picture.pixels.assign(std::size_t(c.width * c.height), 1);
        picture.palette[1] = { 250, 220, 40 };
        const std::vector<std::uint8_t> bytes = encodePcx(picture, eightBit);
        std::ofstream(picturePath, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ViewerOnTerminal viewer(
            picturePath.string(), "0", { { "KURVIMESTARI_PICTURES", "symbols" } });
        ASSERT_TRUE(viewer.started());
        ASSERT_EQ(viewer.waitForExit(Clock::now() + 10s), 0);
        // Each "ESC [ row ; column H" and the width of what follows it, up to the next one.
        struct Placed {
            int row;
            int column;
            int width;
        };
        std::vector<Placed> placed;
        const std::string& out = viewer.output;
        for (std::size_t at = 0; at < out.size(); ++at) {
            int row = 0, column = 0, used = 0;
            if (std::sscanf(out.c_str() + at, "\x1b[%d;%dH%n", &row, &column, &used) == 2
                && used > 0) {
                placed.push_back({ row, column, 0 });
                at += std::size_t(used) - 1;
            } else if (out[at] == '\x1b') {
                const std::size_t end = out.find_first_of("ABCDEFGHJKSTbfhlmnsu", at + 2);
                // A cursor moved forward, or the last character repeated, spans cells too.
                if (!placed.empty() && (out[end] == 'C' || out[end] == 'b'))
                    placed.back().width += std::max(1, std::atoi(out.c_str() + at + 2));
                at = end;
            } else if (!placed.empty() && (static_cast<unsigned char>(out[at]) & 0xC0) != 0x80) {
                ++placed.back().width;
            }
        }
        ASSERT_GE(placed.size(), 2u);
        const int rows = int(placed.size());
        EXPECT_LE(rows, 24);
        EXPECT_EQ(placed.front().row - 1, (25 - rows) / 2);
        for (int i = 0; i < rows; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(placed[std::size_t(i)].row, placed.front().row + i);
            EXPECT_EQ(placed[std::size_t(i)].column, placed.front().column);
        }
        EXPECT_EQ(placed.front().column - 1, (80 - placed.front().width) / 2);
    }
}

TEST_F(PcxviewTerminalTest, AKeyThatIsASequenceIsTakenWholeHoweverLong)
{
    const auto repeated = [](std::string_view part, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += part;
        return text;
    };
    constexpr std::string_view mouseReport = "\x1b[<35;10;10M";
    struct Case {
        const char* name;
        std::string typed;
        // What may stay for the game: nothing, or whole mouse reports.
        bool reportsMayStay;
    };
    const Case cases[] = {
        { "a sequence longer than a read", "\x1b[" + repeated("1;", 400) + "y", false },
        { "a key, then a long sequence", "x\x1b[" + repeated("1;", 400) + "y", false },
        { "a long string", "\x1b]" + repeated("x", 600) + "\x07", false },
        { "a flood of mouse reports", repeated(mouseReport, 100), true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewerOnTerminal viewer(picturePath.string(), "1000000", {}, { "\x1b[?62;22c" });
        ASSERT_TRUE(viewer.started());
        viewer.readUntilQuiet(500ms, Clock::now() + 10s);
        ASSERT_TRUE(viewer.asked());
        viewer.press(c.typed);
        EXPECT_EQ(viewer.waitForExit(Clock::now() + 5s), 0);
        // The rest of a sequence left behind would reach the game as typed text.
        const std::string left = viewer.leftUnread();
        if (c.reportsMayStay) {
            EXPECT_EQ(left, repeated(mouseReport, int(left.size() / mouseReport.size())));
        } else {
            EXPECT_EQ(left, "");
        }
    }
}
