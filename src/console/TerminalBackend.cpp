#include "console/TerminalBackend.h"

// placeholder until the ncursesw backend lands
void TerminalBackend::present(const Screen&) { }
bool TerminalBackend::waitForKey(std::optional<std::chrono::milliseconds>) { throw InputClosed(1); }
std::optional<Key> TerminalBackend::takeKey() { return std::nullopt; }
bool TerminalBackend::runCommand(const std::vector<std::string>&) { return false; }
