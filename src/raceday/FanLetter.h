#pragma once

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"
#include "game/Step.h"

#include <array>
#include <string_view>

// The pools a fan letter is composed from, one drawn row each.
extern const std::array<std::string_view, 10> fanGreetings;
// Row 4 has no text of its own: a row of fanWishesMore is drawn in its place.
extern const std::array<std::string_view, 11> fanWishes;
extern const std::array<std::string_view, 6> fanWishesMore;
extern const std::array<std::string_view, 10> fanOpinions;
extern const std::array<std::string_view, 11> fanChatter;
extern const std::array<std::string_view, 20> fanSignatures;
extern const std::array<std::string_view, 18> fanPostscripts;

// Draws a letter over rows 17 to 23 without clearing the rest, and waits for a key. Changes no
// game state; leaves the colour at red on black.
void showFanLetter(Console& console, Random& random);

// Counts a fan letter, draws it over the bottom rows and waits for a key.
Step receiveFanLetter(Console& console, GameState& state, Random& random);
