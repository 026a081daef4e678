#pragma once

// The news items that the news step runs. Each prints its lines below "UUTISIA:" and changes
// the state; the fan letter follows each of them.

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"

#include <array>
#include <string_view>

// A rival team as the news items name it.
struct NewsTeam {
    int rivalIndex; // index into GameState::rivalPoints
    std::string_view shortName;
    std::string_view fullName;
    std::string_view genitiveName;
    float protestGain;
};

// Rows 0 to 19 serve the items that print a short or a full name; the genitive name is drawn
// from all 21 rows, so the last row needs no other form.
extern const std::array<NewsTeam, rivalCount> newsTeamTable;

constexpr int namedNewsTeams = 20;

// Waits for "k" (true) or "e" (false). Only these two lower-case keys count; every other key
// is taken and ignored.
bool readYes(Console& console);

// Rival-team news.
void rivalProtestNews(Console& console, GameState& state, Random& random);
void hkChallengeNews(Console& console, GameState& state);
void courtCaseNews(Console& console, GameState& state, Random& random);
void rivalFallsBehindNews(Console& console, GameState& state, Random& random);
void hkWinningStreakNews(Console& console, GameState& state);
void rivalWinningStreakNews(Console& console, GameState& state, Random& random);

// Accidents, police and sabotage in the player's team.
void spectatorAccidentNews(Console& console, GameState& state, Random& random);
void drunkDriverNews(Console& console, GameState& state, Random& random);
void sabotageNews(Console& console, GameState& state, Random& random);
void carBreakdownNews(Console& console, GameState& state);
void runawayDriverNews(Console& console, GameState& state);
void driverSuicideNews(Console& console, GameState& state);
