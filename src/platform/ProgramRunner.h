#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

// Running another program on the game's terminal (the picture viewer): starting it, waiting for
// it while the game's signals are watched (see Signals.h), and ending it with whatever it left
// behind. What becomes of the terminal meanwhile is the caller's business.

// The game's environment, but with the character type the game itself uses: the terminal was
// found to take it, whatever the player's locale says, and so it does from the program.
std::vector<std::string> programEnvironment();

// Starts the program of `arguments` (searched for on PATH, no shell) with `environment`, with
// the signals' default actions, and `handedFd` (if not -1) as its descriptor 3. The game becomes
// the subreaper of whatever it leaves behind, to be ended with it. Returns its process id, or -1
// if it could not be started.
pid_t startProgram(const std::vector<std::string>& arguments,
    const std::vector<std::string>& environment, int handedFd = -1);

enum class ProgramWait {
    Succeeded, // it ended with status 0, and what it left running has been ended
    Failed, // it ended otherwise, or cannot be waited for
    EndGame, // a signal or the terminal's hangup ends the game: the program has been ended
    Stop, // Ctrl-Z asked the game to stop; the program runs on
};

// Waits for the program while watching the signals and `terminal` for a hangup (its input
// belongs to the program). A program still running at `endBy` is ended with what it left
// running, and taken as having ended by itself.
ProgramWait waitForProgram(pid_t program, int terminal,
    std::chrono::steady_clock::time_point endBy = std::chrono::steady_clock::time_point::max());

// Stops the program for sure, as it may ignore Ctrl-Z, and returns once it can no longer write;
// false if it ended instead, or the game was told to end meanwhile. A program that acts on
// Ctrl-Z is given a while to stop by itself first.
bool stopProgram(pid_t program);
// Lets a stopped program go on, drawing its screen again as after a change of size (which it
// may well be).
void continueProgram(pid_t program);

// Ends every process of ours: SIGTERM, then SIGKILL after a short grace, each reaped.
// `program` is the one run, if it has not ended yet, else -1.
void endLeftovers(pid_t program);
