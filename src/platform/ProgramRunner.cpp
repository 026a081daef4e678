#include "platform/ProgramRunner.h"

#include "platform/ProcFile.h"
#include "platform/Signals.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <sstream>
#include <string_view>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// How long a program being ended may take to go before it is killed.
constexpr std::chrono::milliseconds endingGrace { 300 };

bool startsWith(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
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

// Whether `program` ignores `signal`, as /proc tells.
bool ignores(pid_t program, int signal)
{
    std::istringstream status(procFile("/proc/" + std::to_string(program) + "/status"));
    for (std::string line; std::getline(status, line);)
        if (startsWith(line, "SigIgn:"))
            return ((std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1) != 0;
    return false;
}

// Waits a while for the program to stop or end by itself; returns whether it did.
bool stoppedOnItsOwn(pid_t program)
{
    using Clock = std::chrono::steady_clock;
    const auto givenUpAt = Clock::now() + std::chrono::seconds(2);
    for (;;) {
        siginfo_t info {};
        if (::waitid(
                P_PID, static_cast<id_t>(program), &info, WSTOPPED | WEXITED | WNOHANG | WNOWAIT)
                == 0
            && info.si_pid == program)
            return true;
        if (quitSignal() != 0 || Clock::now() >= givenUpAt)
            return false;
        // Its stop or end wakes us through SIGCHLD.
        pollfd watched { signalWakeDescriptor(), POLLIN, 0 };
        if (::poll(&watched, 1, 50) > 0)
            drainSignalWakeUps();
    }
}

} // namespace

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

pid_t startProgram(const std::vector<std::string>& arguments,
    const std::vector<std::string>& environment, int handedFd)
{
    if (arguments.empty())
        return -1;
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& variable : environment)
        envp.push_back(const_cast<char*>(variable.c_str()));
    envp.push_back(nullptr);

    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    const pid_t program = ::fork();
    if (program == 0) {
        defaultSignalsForProgram();
        constexpr int handedNumber = 3;
        if (handedFd == handedNumber)
            ::fcntl(handedFd, F_SETFD, 0);
        else if (handedFd >= 0)
            ::dup2(handedFd, handedNumber); // without close-on-exec, unlike the original

        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return program;
}

ProgramWait waitForProgram(pid_t program, int terminal, std::chrono::steady_clock::time_point endBy)
{
    bool hungUp = false;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(program, &status, WNOHANG);
        if (ended == program) {
            endLeftovers(-1); // A program has no business leaving anything running on our terminal.
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ProgramWait::Succeeded
                                                                 : ProgramWait::Failed;
        }
        if (ended < 0 && errno != EINTR)
            return ProgramWait::Failed;
        if (quitSignal() != 0 || hungUp) {
            endLeftovers(program);
            return ProgramWait::EndGame;
        }
        if (takeSuspendRequest())
            return ProgramWait::Stop;
        const auto now = std::chrono::steady_clock::now();
        if (now >= endBy) {
            endLeftovers(program);
            return ProgramWait::Succeeded;
        }
        const int wait = endBy == std::chrono::steady_clock::time_point::max()
            ? -1
            : static_cast<int>(std::min<long long>(
                std::chrono::ceil<std::chrono::milliseconds>(endBy - now).count(), 60'000));
        // A signal, or the program's end (SIGCHLD), writes to the wake pipe.
        pollfd watched[2] = { { signalWakeDescriptor(), POLLIN, 0 }, { terminal, 0, 0 } };
        if (::poll(watched, 2, wait) > 0) {
            if (watched[0].revents != 0)
                drainSignalWakeUps();
            if ((watched[1].revents & (POLLHUP | POLLERR)) != 0)
                hungUp = true;
        }
    }
}

bool stopProgram(pid_t program)
{
    // One that acts on Ctrl-Z itself (the viewer stops its clock) is given the time to stop on
    // its own: stopped from outside first, it would never hear it.
    if (ignores(program, SIGTSTP) || !stoppedOnItsOwn(program))
        ::kill(program, SIGSTOP);
    siginfo_t info {};
    while (::waitid(P_PID, static_cast<id_t>(program), &info, WSTOPPED | WEXITED | WNOWAIT) < 0
        && errno == EINTR)
        if (quitSignal() != 0)
            return false;
    return info.si_code == CLD_STOPPED;
}

void continueProgram(pid_t program)
{
    ::kill(program, SIGCONT);
    ::kill(program, SIGWINCH);
}

void endLeftovers(pid_t program)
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
        pollfd watched { signalWakeDescriptor(), POLLIN, 0 };
        if (::poll(&watched, 1, static_cast<int>(std::min<long long>(wait.count(), 50))) > 0)
            drainSignalWakeUps();
    }
}
