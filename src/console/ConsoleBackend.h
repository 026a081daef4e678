#pragma once

#include "console/Key.h"
#include "console/Screen.h"

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <vector>

// Thrown by a backend when no key can ever come again: the terminal hung up, input ended, or
// the player interrupted the program. Only the program's outermost loop catches it.
struct InputClosed : std::exception {
    explicit InputClosed(int exitStatus = 0)
        : exitStatus(exitStatus)
    {
    }
    const char* what() const noexcept override { return "input closed"; }
    int exitStatus;
};

// What a console draws on and reads from: a terminal, a test script or a browser page.
class ConsoleBackend {
public:
    virtual ~ConsoleBackend() = default;

    // Shows `screen` (its cells and cursor) to the player. Called before every wait.
    virtual void present(const Screen& screen) = 0;

    // Blocks until a key is waiting, or until `timeout` has passed. Returns whether a key is
    // waiting; the key stays unread. Throws InputClosed when no key can come any more.
    virtual bool waitForKey(std::optional<std::chrono::milliseconds> timeout) = 0;

    // The waiting key, taken; nothing at once if none is waiting.
    virtual std::optional<Key> takeKey() = 0;

    // Runs a program from its argument vector (no shell) and waits for it to end. The player's
    // view is handed to the program meanwhile and given back afterwards. Returns whether the
    // program ran and succeeded.
    virtual bool runCommand(const std::vector<std::string>& arguments) = 0;
};
