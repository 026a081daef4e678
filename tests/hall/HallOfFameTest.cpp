#include "hall/HallOfFame.h"

#include "base/Utf8.h"
#include "support/LanguageScope.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float most = std::numeric_limits<float>::max();

HallEntry career(std::string manager, float championships, float seasons, float bestPlace,
    float bestPoints, float money)
{
    HallEntry entry;
    entry.managerName = std::move(manager);
    entry.teamName = "Korvalan Talli Oy";
    entry.difficulty = 3;
    entry.started = { 1, 1998 };
    entry.ended = { 12, 1998 + seasons };
    entry.seasons = seasons;
    entry.championships = championships;
    entry.bestSeasonPlace = bestPlace;
    entry.bestSeasonPoints = bestPoints;
    entry.money = money;
    entry.played = "2027-01-04";
    return entry;
}

std::vector<std::string> managersOf(const std::vector<HallEntry>& entries)
{
    std::vector<std::string> names;
    for (const HallEntry& entry : entries)
        names.push_back(entry.managerName);
    return names;
}

// The text with one field of the first entry replaced, or taken out if `value` is null.
std::string withField(const std::string& text, const std::string& name, const char* value)
{
    const std::size_t start = text.find(name + "=");
    EXPECT_NE(start, std::string::npos) << name;
    const std::size_t end = text.find_first_of("\t\n", start);
    std::string changed = text.substr(0, start);
    if (value)
        changed += name + "=" + value + text.substr(end);
    else
        changed.pop_back(), changed += text.substr(end); // the tab before goes too
    return changed;
}

} // namespace

TEST(HallOfFame, RanksChampionshipsThenSeasonsThenTheBestYearThenMoney)
{
    // Listed in the order they ended; each row says why it stands where it does.
    const std::vector<HallEntry> careers {
        career("no year ended", 0, 0, 0, 0, 9e6f),
        career("two titles", 2, 3, 1, 30, 0),
        career("one title, long", 1, 9, 1, 10, 0),
        career("one title, short", 1, 2, 1, 50, 0),
        career("second place", 0, 2, 2, 90, 0),
        career("first, richer", 0, 2, 3, 40, 500),
        career("first, poorer", 0, 2, 3, 40, 100),
        career("third, more points", 0, 2, 3, 45, 0),
        career("level, earlier", 0, 1, 5, 5, 5),
        career("level, later", 0, 1, 5, 5, 5),
        career("money not a number", 0, 1, 5, 5, std::nanf("")),
        career("money below zero", 0, 1, 5, 5, -600000),
    };
    const std::vector<std::string> expected { "two titles", "one title, long", "one title, short",
        "second place", "third, more points", "first, richer", "first, poorer", "level, earlier",
        "level, later", "money below zero", "money not a number", "no year ended" };
    EXPECT_EQ(managersOf(rankedHall(careers)), expected);
}

TEST(HallOfFame, AnEntryIsTheCareerAsTheGameEnds)
{
    GameState state = newGameState();
    state.managerName = "Testaaja";
    state.teamName = "Pertsan Talli Oy";
    state.difficulty = 5;
    state.year = 2001;
    state.invoicesReceived = 11;
    state.championships = 1;
    state.bestSeasonPlace = 1;
    state.bestSeasonPoints = 77;
    state.money = -512000;
    const HallEntry entry = hallEntry(state, Ending::Fired, 42, "2027-01-04");
    EXPECT_EQ(entry.managerName, "Testaaja");
    EXPECT_EQ(entry.teamName, "Pertsan Talli Oy");
    EXPECT_EQ(entry.difficulty, 5);
    EXPECT_EQ(entry.started.week, 1);
    EXPECT_EQ(entry.started.year, 1998);
    EXPECT_EQ(entry.ended.week, 12);
    EXPECT_EQ(entry.ended.year, 2001);
    EXPECT_EQ(entry.seasons, 3);
    EXPECT_EQ(entry.championships, 1);
    EXPECT_EQ(entry.bestSeasonPlace, 1);
    EXPECT_EQ(entry.bestSeasonPoints, 77);
    EXPECT_EQ(entry.money, -512000);
    EXPECT_EQ(entry.ending, Ending::Fired);
    EXPECT_EQ(entry.seed, 42u);
    EXPECT_EQ(entry.played, "2027-01-04");
}

TEST(HallOfFame, EveryEntryReadsBackAsItWas)
{
    HallEntry awkward = career("vino\\viiva=a", 0, 0, 0, -most, -0.0f);
    awkward.teamName = "Öljy-Äijä Pökkelö";
    awkward.ended = { std::numeric_limits<float>::infinity(), 1998 };
    awkward.difficulty = 0;
    awkward.ending = Ending::Fired;
    awkward.seed = std::numeric_limits<std::uint64_t>::max();
    HallEntry nan = career("Kolmas", most, most, teamCount, 0, std::nanf(""));
    nan.seed = 0;
    const std::vector<HallEntry> entries { career("Testaaja", 1, 2, 1, 30, 1234567.5f), awkward,
        nan };
    const ReadHall read = readHall(hallText(entries));
    ASSERT_EQ(read.problem, "");
    ASSERT_EQ(read.entries.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        // Not-a-number equals nothing, so the texts are compared instead.
        EXPECT_EQ(hallText({ read.entries[i] }), hallText({ entries[i] }));
    }
    EXPECT_EQ(read.entries[0], entries[0]);
    EXPECT_TRUE(readHall("").entries.empty());
    EXPECT_EQ(readHall("").problem, "");
}

TEST(HallOfFame, RefusesWhatNoGameCouldHaveEntered)
{
    const std::string good = hallText({ career("Testaaja", 1, 2, 1, 30, 1000) });
    const std::string body = good.substr(good.find('\n'));
    struct Case {
        std::string what;
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        { "another file", "kurvimestari-kept-game=2\n",
            "tiedosto ei ole Kurvimestarin kunniagalleria" },
        { "a later version", "kurvimestari-hall-of-fame=2" + body,
            "kunniagallerian versio on tuntematon" },
        { "a field missing", withField(good, "money", nullptr),
            "rivi 2: riviltä puuttuu \"money=\"" },
        { "a field twice", withField(good, "money", "1\tmoney=2"),
            "rivi 2: rivillä on sama tieto kahdesti" },
        { "an unknown field", withField(good, "money", "1\tbonus=2"),
            "rivi 2: rivillä on tuntematon tieto" },
        { "no equals sign", withField(good, "played", "2027-01-04\tjunk"),
            "rivi 2: rivi on rikki" },
        { "an empty line", good + "\n", "rivi 3: rivi on rikki" },
        { "a seventh difficulty", withField(good, "difficulty", "7"),
            "rivi 2: rivin \"difficulty=\" arvo ei kelpaa" },
        { "half a season", withField(good, "seasons", "1.5"),
            "rivi 2: rivin \"seasons=\" arvo ei kelpaa" },
        { "a place below the last", withField(good, "bestSeasonPlace", "23"),
            "rivi 2: rivin \"bestSeasonPlace=\" arvo ei kelpaa" },
        { "money spelt otherwise", withField(good, "money", "1,5"),
            "rivi 2: rivin \"money=\" arvo ei kelpaa" },
        { "a year before the game", withField(good, "ended", "1/1997"),
            "rivi 2: rivin \"ended=\" arvo ei kelpaa" },
        { "a week without a year", withField(good, "started", "1"),
            "rivi 2: rivin \"started=\" arvo ei kelpaa" },
        { "another ending", withField(good, "ending", "won"),
            "rivi 2: rivin \"ending=\" arvo ei kelpaa" },
        { "a seed past 64 bits", withField(good, "seed", "18446744073709551616"),
            "rivi 2: rivin \"seed=\" arvo ei kelpaa" },
        { "a seed with a sign", withField(good, "seed", "+5"),
            "rivi 2: rivin \"seed=\" arvo ei kelpaa" },
        { "a date of another form", withField(good, "played", "4.1.2027"),
            "rivi 2: rivin \"played=\" arvo ei kelpaa" },
        { "a name too long", withField(good, "managerName", "Aaaaaaaaaaaaaaaaaaaaa"),
            "rivi 2: rivin \"managerName=\" arvo ei kelpaa" },
        { "an empty name", withField(good, "teamName", ""),
            "rivi 2: rivin \"teamName=\" arvo ei kelpaa" },
        { "a bad escape", withField(good, "teamName", "\\q"),
            "rivi 2: rivin \"teamName=\" arvo ei kelpaa" },
        { "too long", good + std::string(hallMaxBytes, 'x'), "tiedosto on aivan liian suuri" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadHall read = readHall(c.text);
        EXPECT_TRUE(read.entries.empty());
        EXPECT_EQ(read.problem, "Kunniagalleriaa ei voi lukea: " + c.reason + ".");
    }
}

// Every row of the table fits 80 columns in both languages, with the longest names, the widest
// numbers a game can hold and a place of four digits.
TEST(HallOfFame, TheTableFitsEightyColumns)
{
    HallEntry widest = career("ÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄÄ", -most, -most, teamCount, -most, -most);
    widest.championships = most;
    widest.seasons = most;
    widest.teamName = "WWWWWWWWWWWWWWWWWWWW";
    widest.started = { -most, most };
    widest.ended = { -most, most };
    widest.ending = Ending::Fired;
    widest.seed = std::numeric_limits<std::uint64_t>::max();
    HallEntry unknown = career("Testaaja", 0, 0, 0, 0, 0);
    unknown.difficulty = 0;
    const std::vector<HallEntry> entries(1000, unknown);
    std::vector<HallEntry> all = entries;
    all.push_back(widest);
    all.push_back(unknown);
    for (const Language language : { Language::Finnish, Language::English }) {
        const LanguageScope scope(language);
        SCOPED_TRACE(language == Language::English ? "English" : "Finnish");
        const std::vector<std::string> table = hallTable(all, all.size());
        for (const std::string& row : table)
            EXPECT_LE(characterCount(row), 80u) << row;
        const std::vector<std::string> best = hallTable(all, 20);
        const auto placed = [&](const std::string& place) {
            return std::count_if(best.begin(), best.end(), [&](const std::string& row) {
                return row.substr(std::min(row.size(), row.find_first_not_of(' ')))
                    .starts_with(place);
            });
        };
        EXPECT_EQ(placed("20. "), 1);
        EXPECT_EQ(placed("21. "), 0);
        EXPECT_TRUE(best.back().ends_with("kurvimestari --scores all")) << best.back();
    }
}

TEST(HallOfFame, TheTableAsANewcomerReadsIt)
{
    HallEntry first = career("Matti Meikäläinen", 1, 2, 1, 120, 1234567);
    first.seed = 42;
    first.ended = { 12, 2000 };
    HallEntry second = career("Testaaja", 0, 0, 0, 0, -512000);
    second.teamName = "Ltalli";
    second.ending = Ending::Fired;
    second.difficulty = 0;
    second.ended = { 30, 1998 };
    EXPECT_EQ(hallTable({ second, first }, 1),
        (std::vector<std::string> {
            "Kurvimestarin kunniagalleria, paras ensin",
            "",
            "Sija Manageri          Talli             Mestaruudet Kaudet",
            "  1. Matti Meikäläinen Korvalan Talli Oy           1      2",
            "     paras kausi: sija 1, pisteet 120, rahaa lopussa 1234567, taso 3,",
            "     viikot 1/1998–12/2000, lopetti, pelattu 2027-01-04, siemen 42",
            "Näkyvissä parhaat 1, kaikki 2: kurvimestari --scores all",
        }));
    const std::vector<std::string> both = hallTable({ second, first }, 20);
    ASSERT_EQ(both.size(), 9u);
    EXPECT_EQ(both[6], "  2. Testaaja          Ltalli                      0      0");
    EXPECT_EQ(both[7], "     ei yhtään kautta loppuun, rahaa lopussa -512000, taso ?,");
    EXPECT_EQ(both[8], "     viikot 1/1998–30/1998, sai potkut, pelattu 2027-01-04");
    EXPECT_EQ(hallTable({}, 20),
        std::vector<std::string> {
            "Kunniagalleria on tyhjä: yksikään peli ei ole vielä päättynyt." });
}
