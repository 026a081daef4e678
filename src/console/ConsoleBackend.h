#pragma once

#include "base/Key.h"
#include "console/Screen.h"

#include <chrono>
#include <exception>
#include <optional>
#include <string_view>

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

    // Shows the game's picture `file` (a name such as "leima.pcx") for `duration` or until a key,
    // which it takes. The player's view is given back as it was afterwards. Returns whether the
    // picture was shown; one that cannot be shown changes nothing on the screen.
    virtual bool showPicture(std::string_view file, std::chrono::seconds duration) = 0;
};
