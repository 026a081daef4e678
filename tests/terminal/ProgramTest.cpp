#include "PtySession.h"
#include "TestFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int status = -1;
    std::string out;
    std::string error;
};

// Runs the game without a terminal: input from /dev/null, output into pipes.
Outcome runWithoutTerminal(const std::vector<std::string>& arguments)
{
    int out[2], error[2];
    if (::pipe(out) != 0 || ::pipe(error) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(error[1], STDERR_FILENO);
        std::vector<char*> argv { const_cast<char*>(GAME_PATH) };
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        char term[] = "TERM=xterm-256color";
        char* envp[] = { term, nullptr };
        ::execve(GAME_PATH, argv.data(), envp);
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(error[1]);
    Outcome outcome;
    pollfd watched[2] = { { out[0], POLLIN, 0 }, { error[0], POLLIN, 0 } };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        if (::poll(watched, 2, 100) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (watched[i].fd < 0 || watched[i].revents == 0)
                continue;
            char bytes[4096];
            const ssize_t count = ::read(watched[i].fd, bytes, sizeof bytes);
            if (count <= 0) {
                ::close(watched[i].fd);
                watched[i].fd = -1;
                --open;
                continue;
            }
            (i == 0 ? outcome.out : outcome.error).append(bytes, static_cast<std::size_t>(count));
        }
    }
    ::kill(child, SIGKILL); // a no-op when it has ended, as it should have
    int status = 0;
    ::waitpid(child, &status, 0);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    for (const pollfd& one : watched)
        if (one.fd >= 0)
            ::close(one.fd);
    return outcome;
}

std::size_t lineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(Program, AnswersHelpAndVersionWithoutATerminal)
{
    const Outcome help = runWithoutTerminal({ "--help" });
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: kurvimestari"), std::string::npos);
    EXPECT_EQ(help.error, "");
    EXPECT_EQ(help.out.find('\x1b'), std::string::npos);

    const Outcome version = runWithoutTerminal({ "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("kurvimestari ", 0), 0u);
    EXPECT_EQ(lineCount(version.out), 1u);
}

TEST(Program, RefusesOtherArgumentsWithOneLine)
{
    for (const std::vector<std::string>& arguments : { std::vector<std::string> { "--bogus" },
             { "-h" }, { "--help", "--version" }, { "" }, { "--seed" }, { "--seed", "" },
             { "--seed", "x" }, { "--seed", "-1" }, { "--seed", "+1" }, { "--seed", "12x" },
             { "--seed", "18446744073709551616" }, { "--seed", "1", "2" }, { "1", "--seed" } }) {
        SCOPED_TRACE(testing::PrintToString(arguments));
        const Outcome outcome = runWithoutTerminal(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(lineCount(outcome.error), 1u) << outcome.error;
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(Program, WithoutATerminalSaysSoAndEnds)
{
    const Outcome outcome = runWithoutTerminal({});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(lineCount(outcome.error), 1u) << outcome.error;
    EXPECT_NE(outcome.error.find("terminal"), std::string::npos);
    EXPECT_EQ(outcome.out, "");
}

TEST(Program, AnUnusableTerminalTypeIsOneLineAndLeavesTheTerminalAlone)
{
    TestFolder folder;
    for (const std::string term : { "nosuchterminal", "dumb", "" }) {
        SCOPED_TRACE(term);
        PtySession::Options options;
        options.environment = { "PATH=/nonexistent", "LANG=C.UTF-8" };
        if (!term.empty())
            options.environment.push_back("TERM=" + term);
        options.folder = folder.path.string();
        PtySession session(GAME_PATH, options);
        EXPECT_EQ(session.waitForExit(), 1);
        EXPECT_EQ(session.transcript().rfind("kurvimestari: ", 0), 0u) << session.transcript();
        EXPECT_EQ(lineCount(session.transcript()), 1u);
        EXPECT_EQ(session.transcript().find('\x1b'), std::string::npos);
        const termios left = session.programSideModes();
        EXPECT_TRUE(left.c_lflag & ECHO);
        EXPECT_TRUE(left.c_oflag & ONLCR);
    }
}
