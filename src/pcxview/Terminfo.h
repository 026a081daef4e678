#pragma once

#include <optional>

// What TERM's terminfo entry says of the terminal, as far as the viewer cares. The viewer draws
// with ANSI's sequences, whatever the entry spells.

// The number of colours the entry gives, as the game counts them; nothing when terminfo does not
// know the terminal.
std::optional<int> terminfoColours();

// Whether the terminal takes ANSI's sequences: its entry addresses the cursor with one. A
// terminal that terminfo does not know is taken to.
bool terminalSpeaksAnsi();
