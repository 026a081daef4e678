/*
 * Restores the default SIGTSTP action for one raise, then puts the saved handler back.
 */
#include "base/JobControl.h"

#include <csignal>

void stopAsTheShellAsked()
{
    struct sigaction stop { };
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    struct sigaction ours { };
    ::sigaction(SIGTSTP, &stop, &ours);
    ::raise(SIGTSTP);
    ::sigaction(SIGTSTP, &ours, nullptr);
}
