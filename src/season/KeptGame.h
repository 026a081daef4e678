#pragma once

#include "game/GameState.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A game cut off when its terminal went away, kept as a small text so that the next start can
// offer to go on. The first line names the format and its version; every other line is one
// field as name=value. Numbers are written so that reading them back gives the same float bit
// for bit; texts are escaped (a backslash as \\, a control character as \xHH).

// No kept game is anywhere near this long; a longer file is refused unread.
constexpr std::size_t keptGameMaxBytes = 16 * 1024;

std::string keptGameText(const GameState& state);

// The player's line for a kept game that cannot be used, for a short `reason` in Finnish.
std::string keptGameProblem(std::string_view reason);

// A kept game as it was read: the game, or one line for the player on why it cannot be used.
// Both empty: there was no kept game at all.
struct KeptGame {
    std::optional<GameState> game;
    std::string problem;
};

// Trusts nothing in `text`. Whatever it holds, the answer is a game whose every field is there
// once, every number a finite float and every text a name of the game's own characters, or a
// problem: a missing, doubled or unknown field, an unknown version, a number that is not a
// finite float, a text too long or of other characters, a text too long to be a kept game.
KeptGame readKeptGame(std::string_view text);
