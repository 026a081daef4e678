#pragma once

// What the news items share: the order in which they draw the rival teams.

#include "console/Console.h"
#include "game/GameState.h"
#include "game/RivalTeams.h"

#include <array>
#include <cstddef>

// Rival indices in the order the news items draw them. The first rows serve the items that print
// a short or a full name; the genitive name is drawn from all 21 rows, so the last row needs no
// other form.
extern const std::array<std::size_t, rivalCount> newsDrawOrder;

constexpr std::size_t namedNewsTeams = 20;
