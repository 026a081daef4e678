#pragma once

#include "game/GameState.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A game cut off when its terminal went away, kept as a small text so that the next start can
// offer to go on. The first line names the format and its version; every other line is one
// field as name=value. Numbers are written so that reading them back gives the same float bit
// for bit, infinities and not-a-number included; texts are escaped (a backslash as \\, a
// control character as \xHH). A game of the first version, written before the career was
// kept, reads with its career unknown (difficulty 0, no year won or ended); it has the team's
// name a second time, as "teamListName", which must be the same.

// No kept game is anywhere near this long; a longer file is refused unread.
constexpr std::size_t keptGameMaxBytes = 16 * 1024;

// Whether `state` is one a kept game may hold: the writer keeps exactly these and the reader
// takes exactly these. Its counts and choices (the day, the year, drivers, cars, the rivals'
// points and the next rival) are whole numbers in the ranges play keeps them in; every other
// number may be any float, since from a hand-edited file the game's own arithmetic runs into
// infinities, and whatever play makes of a kept game is kept again.
bool canBeKept(const GameState& state);

// The text of a state that can be kept.
std::string keptGameText(const GameState& state);

// The day and year the main menu shows first when a kept game goes on: a game kept before its
// week's invoice shows that first, and the menu then the first day of the next week.
struct MenuDay {
    float day;
    float year;
};
MenuDay firstMenuDay(const GameState& kept);

// The player's line for a kept game that cannot be used, for a short `reason` in Finnish.
std::string keptGameProblem(std::string_view reason);

// A kept game as it was read: the game, or one line for the player on why it cannot be used.
// Both empty: there was no kept game at all. A start may add a notice on keeping itself, told
// whatever is offered.
struct KeptGame {
    std::optional<GameState> game;
    std::string problem;
    std::string notice = {};
};

// What readKeptGame gives for a text longer than keptGameMaxBytes, for a reader that knows the
// length before it reads the text.
KeptGame keptGameTooLarge();

// Trusts nothing in `text`. Whatever it holds, the answer is a game that canBeKept, whose every
// field is there once, every number a float as the writer writes it and every text a name of the
// game's own characters, or a problem: a missing, doubled or unknown field, an unknown version,
// a number not written as the writer writes a float, a text too long or of other characters, a
// text too long to be a kept game. Every problem fits on one row of the screen.
KeptGame readKeptGame(std::string_view text);
