#pragma once

#include "game/GameState.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The hall of fame: one entry for every game that ended, kept as a small text. The first line
// names the format and its version; every other line is one entry, its fields as name=value
// separated by tabs, numbers and names written as the kept game writes them. The files and the
// page's storage that hold it are the app's.

// How a game ended: quit at the main menu, or fired for its debts.
enum class Ending { Quit, Fired };

// An in-game date: the week of the year (the invoices received, plus one) and the year.
struct GameWeek {
    float week = 0;
    float year = 0;

    bool operator==(const GameWeek&) const = default;
};

struct HallEntry {
    std::string managerName;
    // The team's name as the game ended, a sponsor's if the team took one.
    std::string teamName;
    // 1 to 6, or 0 for a game kept before the difficulty was recorded.
    float difficulty = 0;
    GameWeek started;
    GameWeek ended;
    // The year ends reached.
    float seasons = 0;
    float championships = 0;
    // The best year by place and then by points; place 0 while no year has ended.
    float bestSeasonPlace = 0;
    float bestSeasonPoints = 0;
    float money = 0;
    Ending ending = Ending::Quit;
    // The number given with --seed, when one was.
    std::optional<std::uint64_t> seed;
    // The real date the game ended, as YYYY-MM-DD.
    std::string played;

    bool operator==(const HallEntry&) const = default;
};

// The entry of a game that has just ended as `state` stands.
HallEntry hallEntry(
    const GameState& state, Ending ending, std::optional<std::uint64_t> seed, std::string played);

// Whether `better` ranks above `worse`: more championships, then more seasons, then a better
// best place, then more points in the best year, then more money at the end. Of two entries
// level in all of these, neither is better, and the earlier one stays above.
bool ranksAbove(const HallEntry& better, const HallEntry& worse);

// The entries best first.
std::vector<HallEntry> rankedHall(std::vector<HallEntry> entries);

// The text of the hall, entries in the order given.
std::string hallText(const std::vector<HallEntry>& entries);

// No hall is anywhere near this long (a line is about 300 bytes); a longer one is refused.
constexpr std::size_t hallMaxBytes = 8 * 1024 * 1024;

// The hall as it was read: its entries, or one line for the player on why it cannot be used.
struct ReadHall {
    std::vector<HallEntry> entries;
    std::string problem;
};

// Trusts nothing in `text`: every entry has each field once, each value as the writer writes
// it and in the range a game can come to, or the whole text is refused. An empty text is an
// empty hall.
ReadHall readHall(std::string_view text);

// What readHall gives for a text longer than hallMaxBytes, for a reader that knows the length
// before it reads the text.
ReadHall hallTooLarge();

// The player's line for a hall that cannot be used, for a short `reason`.
std::string hallProblem(std::string_view reason);

// How many entries the hall shows unless every one is asked for.
constexpr std::size_t hallShownAtMost = 20;

// The table's heading, in the game's language.
std::string hallHeading();

// The one line that says the hall is empty.
std::string hallIsEmpty();

// The hall best first as lines of text in the game's language, at most 80 characters each:
// the best `shown` entries, or one line saying the hall is empty.
std::vector<std::string> hallTable(const std::vector<HallEntry>& entries, std::size_t shown);

// One entry's cells for a table of the page, in the order of hallHeadings.
std::vector<std::string> hallCells(const HallEntry& entry, std::size_t place);
std::vector<std::string> hallHeadings();
