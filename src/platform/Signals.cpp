#include "platform/Signals.h"

#include "i18n/Translate.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t quitRequested = 0;
volatile std::sig_atomic_t suspendRequested = 0;
volatile std::sig_atomic_t resized = 0; // or continued: either way all is drawn again
int wakeRead = -1;
int wakeWrite = -1;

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
    else if (quitRequested == 0)
        quitRequested = number;
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
    errno = savedErrno;
}

} // namespace

bool watchSignals(std::string& failure)
{
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        failure = tr("putkea ei voi tehdä: {reason}", { { "reason", std::strerror(errno) } });
        return false;
    }
    wakeRead = wake[0];
    wakeWrite = wake[1];
    quitRequested = 0;
    suspendRequested = 0;
    resized = 0;
    struct sigaction action { };
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // No SA_RESTART: a wait must see EINTR.
    for (std::size_t i = 0; i < handledSignals.size(); ++i)
        ::sigaction(handledSignals[i], &action, &previousActions[i]);
    return true;
}

void stopWatchingSignals()
{
    for (std::size_t i = 0; i < handledSignals.size(); ++i)
        ::sigaction(handledSignals[i], &previousActions[i], nullptr);
    ::close(wakeRead);
    ::close(wakeWrite);
    wakeRead = -1;
    wakeWrite = -1;
}

int signalWakeDescriptor()
{
    return wakeRead;
}

void drainSignalWakeUps()
{
    char bytes[64];
    while (::read(wakeRead, bytes, sizeof bytes) > 0) { }
}

int quitSignal()
{
    return quitRequested;
}

bool takeSuspendRequest()
{
    if (suspendRequested == 0)
        return false;
    suspendRequested = 0;
    return true;
}

void requestSuspend()
{
    suspendRequested = 1;
}

bool takeResize()
{
    if (resized == 0)
        return false;
    resized = 0;
    return true;
}

void defaultSignalsForProgram()
{
    for (int number : handledSignals)
        ::signal(number, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}
