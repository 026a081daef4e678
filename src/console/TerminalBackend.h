#pragma once

#include "console/ConsoleBackend.h"

// The player's terminal, through ncursesw.
class TerminalBackend : public ConsoleBackend {
public:
    void present(const Screen& screen) override;
    bool waitForKey(std::optional<std::chrono::milliseconds> timeout) override;
    std::optional<Key> takeKey() override;
    bool runCommand(const std::vector<std::string>& arguments) override;
};
