#pragma once

#include <string>

// The signals the terminal game acts on. Their handlers only set a flag and write a byte to a
// self-pipe, so that a wait in poll wakes up whatever the timing; the waits read the flags and
// do the rest outside the handlers. SIGINT, SIGTERM, SIGQUIT and SIGHUP ask the game to end,
// SIGTSTP to stop, SIGWINCH and SIGCONT to draw everything again, and SIGCHLD only wakes.

// Installs the handlers with every flag clear. Returns false, with the reason in `failure` and
// nothing installed, if the pipe cannot be made.
bool watchSignals(std::string& failure);
// Puts back the handlers that were there before and closes the pipe.
void stopWatchingSignals();

// The descriptor that becomes readable when a signal has come; drain it once woken.
int signalWakeDescriptor();
void drainSignalWakeUps();

// The first signal that asked the game to end, or 0. It stays set: the game is ending.
int quitSignal();
// Whether a stop was asked for since the last call.
bool takeSuspendRequest();
// Asks for a stop again, to be acted on by the next wait.
void requestSuspend();
// Whether the terminal may have changed (its size, or anything while we were stopped) since the
// last call.
bool takeResize();

// In a child that is about to run another program: the default actions and no signal blocked,
// as a program expects to start.
void defaultSignalsForProgram();
