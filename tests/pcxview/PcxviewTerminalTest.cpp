#include "pcxview/Pcx.h"

#include <cerrno>
#include <chrono>
#include <csignal>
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

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The viewer on a pseudo-terminal of 80x25, as the game starts it in a real one.
class ViewerOnTerminal {
public:
    ViewerOnTerminal(const std::string& picture, const std::string& seconds)
    {
        winsize size {};
        size.ws_row = 25;
        size.ws_col = 80;
        child = ::forkpty(&master, nullptr, nullptr, &size);
        if (child == 0) {
            ::setenv("TERM", "xterm-256color", 1);
            ::execl(PCXVIEW_PATH, PCXVIEW_PATH, picture.c_str(), seconds.c_str(), nullptr);
            ::_exit(127);
        }
    }

    ~ViewerOnTerminal()
    {
        if (child > 0 && !exitStatus) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        if (master >= 0)
            ::close(master);
    }

    bool started() const { return child > 0; }

    // Reads what the viewer draws until it has been quiet for a moment.
    void readUntilQuiet(std::chrono::milliseconds quiet, Clock::time_point deadline)
    {
        while (Clock::now() < deadline && readSome(quiet)) { }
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
        pollfd ready { master, POLLIN, 0 };
        if (::poll(&ready, 1, int(wait.count())) <= 0)
            return false;
        char buffer[4096];
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0)
            return false;
        output.append(buffer, std::size_t(got));
        return true;
    }

    int master = -1;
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
        viewer.readUntilQuiet(300ms, start + 5s);
        ASSERT_EQ(viewer.output.find(enterAlternateScreen), 0u) << "drew: " << viewer.output;
        EXPECT_GT(viewer.output.size(), 200u); // the picture in coloured symbols
        EXPECT_FALSE(viewer.echoesLines()); // keys are read raw while it is shown

        const std::size_t drawn = viewer.output.size();
        if (c.end == End::Key)
            viewer.press("x");
        if (c.end == End::Signal)
            viewer.signal(SIGTERM);
        const std::optional<int> status = viewer.waitForExit(start + 5s);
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
