#include "PtySession.h"
#include "TestFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    // Stays -1 when the pipes cannot be made; no test expects that value, so such a run does not
    // pass by accident.
    int status = -1;
    std::string out;
    std::string error;
};

// Runs the game without a terminal: input from /dev/null, output into pipes.
Outcome runWithoutTerminal(
    const std::vector<std::string>& arguments, std::vector<std::string> environment = {})
{
    int out[2], error[2];
    if (::pipe(out) != 0 || ::pipe(error) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        // Reading /dev/null gives end of file at once, so a program that waits for input is not
        // left hanging.
        const int nothing = ::open("/dev/null", O_RDONLY);
        ::dup2(nothing, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(error[1], STDERR_FILENO);
        std::vector<char*> argv { const_cast<char*>(GAME_PATH) };
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        // TERM goes in before the pointers are taken: a push_back after that could move the
        // strings and leave envp dangling. The list is the child's whole environment, so nothing
        // leaks in from the machine running the tests.
        environment.push_back("TERM=xterm-256color");
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        ::execve(GAME_PATH, argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(error[1]);
    Outcome outcome;
    // Both pipes are watched together, because a child blocked on a full error pipe would not
    // finish while the parent read only its output. End of file can arrive only because the parent
    // has closed its own copies of the write ends.
    pollfd watched[2] = { { out[0], POLLIN, 0 }, { error[0], POLLIN, 0 } };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        // Waits in slices of 100 ms, so that the ten-second deadline is looked at even when the
        // child writes nothing.
        if (::poll(watched, 2, 100) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (watched[i].fd < 0 || watched[i].revents == 0)
                continue;
            char bytes[4096];
            const ssize_t count = ::read(watched[i].fd, bytes, sizeof bytes);
            if (count <= 0) {
                ::close(watched[i].fd);
                // poll skips negative descriptors, so the finished pipe no longer wakes the loop
                // while the other is still being read.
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
    // A signal is reported as a shell does it: a child that had to be killed at the deadline
    // (SIGKILL, 9) gives 137, and 127 means that the program could not be started.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    for (const pollfd& one : watched)
        if (one.fd >= 0)
            ::close(one.fd);
    return outcome;
}

// Counts line ends, not lines: text without a final newline counts one less, so expecting 1 also
// demands that the message is terminated.
std::size_t lineCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

} // namespace

TEST(Program, AnswersHelpAndVersionWithoutATerminal)
{
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
        std::string_view heading;
    };
    // Finnish is the default and stays so under an English LANG and LC_ALL; only the game's own
    // variable or option changes it, and the option wins over the variable. "-len" is the short
    // option with its value attached.
    const Case cases[] = {
        { { "--help" }, {}, "Käyttö: kurvimestari" },
        { { "-h" }, { "LANG=en_GB.UTF-8", "LC_ALL=en_US.UTF-8" }, "Käyttö: kurvimestari" },
        { { "--language", "en", "--help" }, {}, "Usage: kurvimestari" },
        { { "-h", "-len" }, {}, "Usage: kurvimestari" },
        { { "--language=en", "-h" }, {}, "Usage: kurvimestari" },
        { { "--help" }, { "KURVIMESTARI_LANGUAGE=en" }, "Usage: kurvimestari" },
        { { "-l", "fi", "--help" }, { "KURVIMESTARI_LANGUAGE=en" }, "Käyttö: kurvimestari" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments) + testing::PrintToString(c.environment));
        const Outcome help = runWithoutTerminal(c.arguments, c.environment);
        EXPECT_EQ(help.status, 0);
        // rfind with start 0 can only match at the very beginning, so this tests for a prefix
        // without searching the rest.
        EXPECT_EQ(help.out.rfind(c.heading, 0), 0u) << help.out;
        EXPECT_NE(help.out.find("--language"), std::string::npos);
        EXPECT_EQ(help.error, "");
        EXPECT_EQ(help.out.find('\x1b'), std::string::npos);
    }

    const Outcome version = runWithoutTerminal({ "--version" });
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("kurvimestari ", 0), 0u);
    EXPECT_EQ(lineCount(version.out), 1u);
}

// An empty hall of fame says so in one line, in the game's language, with no terminal.
TEST(Program, ShowsTheHallOfFameWithoutATerminal)
{
    const TestFolder home;
    struct Case {
        std::vector<std::string> arguments;
        std::string said;
    };
    const Case cases[] = {
        { { "--scores" }, "Kunniagalleria on tyhjä: yksikään peli ei ole vielä päättynyt.\n" },
        { { "-s", "all", "-l", "en" }, "The hall of fame is empty: no game has ended yet.\n" },
        { { "--scores=all" }, "Kunniagalleria on tyhjä: yksikään peli ei ole vielä päättynyt.\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const Outcome shown = runWithoutTerminal(c.arguments, { "HOME=" + home.path.string() });
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(shown.out, c.said);
        EXPECT_EQ(shown.error, "");
    }

    // With neither HOME nor XDG_STATE_HOME there is no folder to look in, which is not a hall
    // found empty.
    for (const auto& [language, says] : {
             std::pair { "fi",
                 "kurvimestari: kunniagalleriaa ei voi lukea: sille ei ole kansiota (HOME "
                 "puuttuu)\n" },
             { "en",
                 "kurvimestari: the hall of fame can't be read: there is no folder for it (HOME "
                 "is not set)\n" },
         }) {
        SCOPED_TRACE(language);
        const Outcome homeless = runWithoutTerminal({ "-s", "-l", language });
        EXPECT_EQ(homeless.status, 1);
        EXPECT_EQ(homeless.out, "");
        EXPECT_EQ(homeless.error, says);
    }
}

TEST(Program, RefusesOtherArgumentsWithOneLine)
{
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment = {};
        std::string_view says = "";
    };
    const Case cases[] = {
        { { "--bogus" }, {}, "tuntematon valitsin \"--bogus\"" },
        { { "--help", "--version" } },
        { { "" } },
        { { "--seed" }, {}, "--seed tarvitsee arvon" },
        { { "--seed", "" } },
        { { "--seed", "x" }, {}, "0-18446744073709551615, ei \"x\"" },
        { { "--seed", "-1" } },
        { { "--seed", "+1" } },
        { { "--seed", "12x" } },
        { { "--seed=18446744073709551616" }, {}, "0-18446744073709551615" },
        { { "--seed", "1", "2" } },
        { { "1", "--seed" } },
        { { "--seed", "1", "--help" } },
        { { "--help=yes" } },
        { { "--scores", "x" }, {}, "tuntematon valitsin \"x\"" },
        { { "--scores=best" }, {}, "--scores ottaa vain arvon all, ei \"best\"" },
        { { "-s", "--seed", "1" }, {}, "käyvät vain yksin" },
        { { "-l", "en", "--seed", "x" }, {}, "--seed takes a whole number from 0" },
        { { "-l", "en", "--bogus" }, {}, "unknown option \"--bogus\"" },
        { { "--language" }, {}, "--language tarvitsee arvon" },
        { { "--language", "xx" }, {}, "--language takes one of fi (suomi), en (English)" },
        { { "-l" }, {},
            "--language tarvitsee arvon (katso kurvimestari --help) / --language needs" },
        { { "--language=" }, {}, "not \"\"" },
        { { "-l", "EN" } },
        { { "--help" }, { "KURVIMESTARI_LANGUAGE=" }, "KURVIMESTARI_LANGUAGE takes one of" },
        { { "--help" }, { "KURVIMESTARI_LANGUAGE=english" } },
        { {}, { "KURVIMESTARI_LANGUAGE=de" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments) + testing::PrintToString(c.environment));
        const Outcome outcome = runWithoutTerminal(c.arguments, c.environment);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(lineCount(outcome.error), 1u) << outcome.error;
        EXPECT_EQ(outcome.error.rfind("kurvimestari: ", 0), 0u) << outcome.error;
        EXPECT_NE(outcome.error.find(c.says), std::string::npos) << outcome.error;
        EXPECT_EQ(outcome.out, "");
    }
}

TEST(Program, WithoutATerminalSaysSoAndEnds)
{
    // The first element spells out std::pair because the list's type is deduced from it; the
    // second can then be plain braces.
    for (const auto& [language, says] : { std::pair { "fi", "päätteen" }, { "en", "terminal" } }) {
        SCOPED_TRACE(language);
        const Outcome outcome = runWithoutTerminal({ "--language", language });
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(lineCount(outcome.error), 1u) << outcome.error;
        EXPECT_NE(outcome.error.find(says), std::string::npos);
        EXPECT_EQ(outcome.out, "");
    }
}

// A player on a terminal of one byte a character reads the help, the hall and the refusals in
// that set too, as the screens are; the locale is made for the test.
TEST(Program, PrintsOutsideTheScreenInTheLocalesCharacters)
{
    const TestFolder home;
    const std::filesystem::path locales = home.path / "locales";
    if (!makeLatinOneLocale(locales))
        GTEST_SKIP() << "localedef cannot make fi_FI.ISO-8859-1 here";
    struct Case {
        std::vector<std::string> arguments;
        std::string out;
        std::string error;
    };
    const Case cases[] = {
        { { "--help" }, "K\xe4ytt\xf6: kurvimestari", "" },
        { { "--scores" }, "Kunniagalleria on tyhj\xe4: yksik\xe4\xe4n peli ei ole viel\xe4", "" },
        { { "--seed", "x" }, "", "kurvimestari: --seed ottaa kokonaisluvun v\xe4lilt\xe4" },
        { {}, "", "kurvimestari: tarvitsee p\xe4\xe4tteen" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        const Outcome outcome = runWithoutTerminal(c.arguments,
            { "HOME=" + home.path.string(), "LOCPATH=" + locales.string(),
                "LC_ALL=fi_FI.ISO-8859-1" });
        EXPECT_EQ(outcome.out.rfind(c.out, 0), 0u) << outcome.out;
        EXPECT_EQ(outcome.error.rfind(c.error, 0), 0u) << outcome.error;
        EXPECT_EQ((outcome.out + outcome.error).find('\xc3'), std::string::npos);
    }
}

TEST(Program, AnUnusableTerminalTypeIsOneLineAndLeavesTheTerminalAlone)
{
    TestFolder folder;
    // A type that could retitle the window, and one too long to read, are shown escaped and cut.
    const std::string controls = "\x1b]0;taken\x07\xc2\x9b";
    const std::string huge(100000, 'x');
    for (const std::string& term :
        { std::string("nosuchterminal"), std::string("dumb"), std::string(), controls, huge }) {
        SCOPED_TRACE(term.substr(0, 20));
        PtySession::Options options;
        options.environment = { "PATH=/nonexistent", "LANG=C.UTF-8" };
        // An empty string stands for no TERM variable at all, not for one with an empty value.
        if (!term.empty())
            options.environment.push_back("TERM=" + term);
        options.folder = folder.path.string();
        PtySession session(GAME_PATH, options);
        EXPECT_EQ(session.waitForExit(), 1);
        EXPECT_EQ(session.transcript().rfind("kurvimestari: ", 0), 0u) << session.transcript();
        // The terminal turns "\n" into "\r\n", which still holds one newline, so lineCount works
        // on a transcript too.
        EXPECT_EQ(lineCount(session.transcript()), 1u);
        EXPECT_EQ(session.transcript().find('\x1b'), std::string::npos);
        EXPECT_EQ(session.transcript().find('\x07'), std::string::npos);
        EXPECT_EQ(session.transcript().find('\x9b'), std::string::npos);
        // Far below the 100000 characters of the longest type, so the bound holds only if the
        // message cuts the name.
        EXPECT_LE(session.transcript().size(), 200u);
        // The session still holds its side of the terminal, so the modes can be read after the
        // program has ended. Echo and newline translation are what a full-screen program usually
        // turns off, and finding both on shows that the terminal was left usable.
        const termios left = session.programSideModes();
        EXPECT_TRUE(left.c_lflag & ECHO);
        EXPECT_TRUE(left.c_oflag & ONLCR);
    }
}
