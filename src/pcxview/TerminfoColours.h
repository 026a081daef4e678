#pragma once

#include <optional>

// The number of colours that TERM's terminfo entry gives, as the game counts them; nothing when
// terminfo does not know the terminal.
std::optional<int> terminfoColours();
