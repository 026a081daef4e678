#pragma once

// The news items that the news step runs. Each prints its lines below "UUTISIA:" and changes
// the state; the fan letter follows each of them.

#include "console/Console.h"
#include "game/GameState.h"
#include "game/Random.h"

#include <string_view>

// The name the renaming sponsor gives the player's team.
constexpr std::string_view sponsorTeamName = "Pertsan Talli Oy";

// Sponsors and other turns of fortune for the player's team.
void sponsorGiftNews(Console& console, GameState& state);
void newspaperArticleNews(Console& console, GameState& state);
void renamingSponsorNews(Console& console, GameState& state);
void bandSponsorNews(Console& console, GameState& state, Random& random);
void foundWalletNews(Console& console, GameState& state);
void powerCutNews(Console& console, GameState& state);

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
