#include "keptgame/KeptGame.h"

#include "base/Utf8.h"
#include "console/Screen.h"
#include "i18n/Language.h"
#include "season/MainLoop.h"
#include "season/NewGame.h"
#include "support/HeadlessBackend.h"
#include "support/LanguageScope.h"
#include "support/ScriptedRandom.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float most = std::numeric_limits<float>::max();

// The numbers of a state that may hold any float.
std::vector<float*> anyNumbersOf(GameState& state)
{
    return { &state.money, &state.points, &state.experience, &state.enthusiasm, &state.teamStrength,
        &state.winChance, &state.raceWins, &state.races, &state.accidents, &state.invoicesReceived,
        &state.invoiceSlips, &state.invoiceAmount, &state.fanLetters, &state.sabotageAgents,
        &state.bestSeasonPoints };
}

// The numbers that only ever hold whole values, each in its range.
std::vector<float*> wholeNumbersOf(GameState& state)
{
    std::vector<float*> numbers { &state.day, &state.year, &state.drivers, &state.cars,
        &state.nextOpponent, &state.difficulty, &state.championships, &state.bestSeasonPlace };
    for (float& points : state.rivalPoints)
        numbers.push_back(&points);
    return numbers;
}

GameState playedState()
{
    GameState state = newGameState();
    state.managerName = "Testaaja";
    state.teamName = "Pertsan Talli Oy";
    state.day = 3;
    state.nextOpponent = 7;
    return state;
}

// The text with the value of `name` replaced, or with the line taken out if `value` is null.
std::string withValue(const std::string& text, const std::string& name, const char* value)
{
    const std::size_t start = text.find("\n" + name + "=") + 1;
    const std::size_t end = text.find('\n', start) + 1;
    EXPECT_NE(start, 0u) << name;
    return text.substr(0, start) + (value ? name + "=" + value + "\n" : "") + text.substr(end);
}

} // namespace

TEST(KeptGame, EveryFieldReadsBackBitForBit)
{
    const float awkward[]
        = { 0.0f, -0.0f, 0.1f, 1.0f / 3, -1234.5f, 1e7f, 16777216.0f, std::nextafter(1.0f, 2.0f),
              std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
              std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), -3e-42f,
              123456.789f, 100013464.0f, // needs all nine digits
              std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
              std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN() };
    const std::string names[] = { "Öljy-Äijä Pökkelö", "vino\\viiva\\\\", "a=b=c", " välit ",
        "Жора ja ΣΩ", "\\x41 ei koodi" };
    const std::size_t count = std::size(awkward);
    for (std::size_t shift = 0; shift < count; ++shift) {
        SCOPED_TRACE(shift);
        GameState state = playedState();
        const std::vector<float*> numbers = anyNumbersOf(state);
        for (std::size_t i = 0; i < numbers.size(); ++i)
            *numbers[i] = awkward[(i + shift) % count];
        // Whole values, each its own, so that no two fields can be read into each other.
        state.day = static_cast<float>(shift % 8);
        state.year = static_cast<float>(1998 + shift);
        state.drivers = static_cast<float>(100 + shift);
        state.cars = static_cast<float>(200 + shift);
        state.nextOpponent = static_cast<float>(shift % rivalCount);
        state.difficulty = static_cast<float>(shift % 7);
        state.championships = static_cast<float>(300 + shift);
        state.bestSeasonPlace = static_cast<float>(shift % (teamCount + 1));
        for (std::size_t i = 0; i < state.rivalPoints.size(); ++i)
            state.rivalPoints[i] = static_cast<float>(i * 1000) - static_cast<float>(shift);
        state.managerName = names[shift % std::size(names)];
        state.teamName = names[(shift + 1) % std::size(names)];

        const KeptGame read = readKeptGame(keptGameText(state));
        ASSERT_TRUE(read.game) << read.problem;
        GameState back = *read.game;
        const std::vector<float*> backNumbers = anyNumbersOf(back);
        for (std::size_t i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*backNumbers[i]),
                std::bit_cast<std::uint32_t>(*numbers[i]))
                << "number " << i << ": " << *numbers[i];
        const std::vector<float*> whole = wholeNumbersOf(state);
        const std::vector<float*> backWhole = wholeNumbersOf(back);
        for (std::size_t i = 0; i < whole.size(); ++i)
            EXPECT_EQ(*backWhole[i], *whole[i]) << "whole number " << i;
        EXPECT_EQ(back.managerName, state.managerName);
        EXPECT_EQ(back.teamName, state.teamName);
    }
}

// The counts at the ends of their ranges read back as they are, and a step past an end is
// refused by the writer and the reader alike.
TEST(KeptGame, CountsAtTheirEndsAndPastThem)
{
    struct Case {
        std::string what;
        std::function<void(GameState&)> change;
        bool kept;
    };
    const Case cases[] = {
        { "lowest",
            [](GameState& s) {
                s.day = 0;
                s.year = 1998;
                s.drivers = s.cars = s.nextOpponent = 0;
                s.difficulty = s.championships = s.bestSeasonPlace = 0;
                s.rivalPoints.fill(-most);
            },
            true },
        { "highest",
            [](GameState& s) {
                s.day = 7;
                s.year = s.drivers = s.cars = most;
                s.nextOpponent = rivalCount - 1;
                s.difficulty = 6;
                s.championships = most;
                s.bestSeasonPlace = teamCount;
                s.rivalPoints.fill(most);
            },
            true },
        { "the first year after 9999", [](GameState& s) { s.year = 10000; }, true },
        { "a day past the invoice", [](GameState& s) { s.day = 8; }, false },
        { "an infinite year", [](GameState& s) { s.year = std::numeric_limits<float>::infinity(); },
            false },
        { "infinite cars", [](GameState& s) { s.cars = std::numeric_limits<float>::infinity(); },
            false },
        { "a rival of no number", [](GameState& s) { s.nextOpponent = std::nanf(""); }, false },
        { "rival points past a float",
            [](GameState& s) { s.rivalPoints[20] = -std::numeric_limits<float>::infinity(); },
            false },
        { "no name", [](GameState& s) { s.managerName.clear(); }, false },
        { "a seventh difficulty", [](GameState& s) { s.difficulty = 7; }, false },
        { "half a championship", [](GameState& s) { s.championships = 0.5f; }, false },
        { "a place below the last team", [](GameState& s) { s.bestSeasonPlace = teamCount + 1; },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameState state = playedState();
        c.change(state);
        EXPECT_EQ(canBeKept(state), c.kept);
        const KeptGame read = readKeptGame(keptGameText(state));
        EXPECT_EQ(read.game.has_value(), c.kept) << read.problem;
        if (read.game) {
            EXPECT_EQ(keptGameText(*read.game), keptGameText(state));
        }
    }
}

// A hand-edited game with numbers far past any played one: a training day makes its chance to
// win infinite, and the game so made is kept and read again like any other.
TEST(KeptGame, WhatPlayMakesOfAReadGameReadsBack)
{
    std::string text = keptGameText(playedState());
    text = withValue(text, "experience", "3.4e38");
    text = withValue(text, "teamStrength", "3.4e38");
    const KeptGame read = readKeptGame(text);
    ASSERT_TRUE(read.game) << read.problem;
    GameState state = *read.game;
    HeadlessBackend backend;
    Console console { backend };
    ScriptedRandom random { 0 };
    backend.typeLine("6");
    ASSERT_EQ(mainLoopPass(console, state, random), Step::MainLoopPass);
    ASSERT_TRUE(std::isinf(state.winChance));
    EXPECT_TRUE(canBeKept(state));
    const KeptGame again = readKeptGame(keptGameText(state));
    ASSERT_TRUE(again.game) << again.problem;
    EXPECT_TRUE(std::isinf(again.game->winChance));
}

// A game as the first version kept it, before the career was and with the team's name twice:
// the same game, its career unknown, kept again as the current version.
const std::string firstVersionText = R"(kurvimestari-kept-game=1
managerName=Testaaja
teamName=Korvalan Talli Oy
teamListName=Korvalan Talli Oy
day=0
year=1998
money=1000000
points=0
experience=10
enthusiasm=10
teamStrength=10
winChance=0
drivers=1
cars=1
raceWins=0
races=0
accidents=0
invoicesReceived=0
invoiceSlips=0
invoiceAmount=0
fanLetters=0
sabotageAgents=0
nextOpponent=0
rivalPoints.0=0
rivalPoints.1=0
rivalPoints.2=0
rivalPoints.3=0
rivalPoints.4=0
rivalPoints.5=0
rivalPoints.6=0
rivalPoints.7=0
rivalPoints.8=0
rivalPoints.9=0
rivalPoints.10=0
rivalPoints.11=0
rivalPoints.12=0
rivalPoints.13=0
rivalPoints.14=0
rivalPoints.15=0
rivalPoints.16=0
rivalPoints.17=0
rivalPoints.18=0
rivalPoints.19=0
rivalPoints.20=0
)";

TEST(KeptGame, ReadsTheFirstVersion)
{
    const KeptGame read = readKeptGame(firstVersionText);
    ASSERT_TRUE(read.game) << read.problem;
    std::string current = firstVersionText;
    current.replace(0, current.find('\n'), "kurvimestari-kept-game=2");
    current = withValue(current, "teamListName", nullptr);
    current.insert(current.find("rivalPoints.0="),
        "difficulty=0\nchampionships=0\nbestSeasonPlace=0\nbestSeasonPoints=0\n");
    EXPECT_EQ(keptGameText(*read.game), current);
}

TEST(KeptGame, EveryLineMustBeThere)
{
    const std::string text = keptGameText(playedState());
    int lines = 0;
    for (std::size_t start = text.find('\n') + 1; start < text.size();
         start = text.find('\n', start) + 1) {
        const std::string name = text.substr(start, text.find('=', start) - start);
        SCOPED_TRACE(name);
        const KeptGame read = readKeptGame(withValue(text, name, nullptr));
        EXPECT_FALSE(read.game);
        EXPECT_EQ(
            read.problem, "Kesken jäänyttä peliä ei voi jatkaa: rivi \"" + name + "=\" puuttuu.");
        ++lines;
    }
    EXPECT_EQ(lines, 2 + 19 + 4 + rivalCount);
}

TEST(KeptGame, RefusesWhatTheGameCouldNotHaveMade)
{
    const std::string good = keptGameText(playedState());
    const std::string body = good.substr(good.find('\n'));
    struct Case {
        std::string what;
        std::string text;
        std::string reason;
    };
    const Case cases[] = {
        { "nothing", "", "tiedosto on tyhjä" },
        { "another file", "[Desktop Entry]\nName=x\n", "tiedosto ei ole Kurvimestarin tallenne" },
        { "a later version", "kurvimestari-kept-game=3" + body, "tallenteen versio on tuntematon" },
        { "the first version with a career", firstVersionText + "difficulty=1\n",
            "siinä on tuntematon tieto" },
        { "version with a space", "kurvimestari-kept-game= 1" + body,
            "tallenteen versio on tuntematon" },
        { "infinity spelt otherwise", withValue(good, "money", "Infinity"),
            "rivin \"money=\" luku ei kelpaa" },
        { "not a number spelt otherwise", withValue(good, "invoicesReceived", "NaN"),
            "rivin \"invoicesReceived=\" luku ei kelpaa" },
        { "not a number with a sign", withValue(good, "points", "+nan"),
            "rivin \"points=\" luku ei kelpaa" },
        { "too large for a float", withValue(good, "money", "1e39"),
            "rivin \"money=\" luku ei kelpaa" },
        { "more digits than a float has", withValue(good, "money", "1000000.0000000000000000000"),
            "rivin \"money=\" luku ei kelpaa" },
        { "hexadecimal", withValue(good, "cars", "0x1p3"), "rivin \"cars=\" luku ei kelpaa" },
        { "a space", withValue(good, "cars", " 1"), "rivin \"cars=\" luku ei kelpaa" },
        { "a decimal comma", withValue(good, "cars", "1,5"), "rivin \"cars=\" luku ei kelpaa" },
        { "empty number", withValue(good, "rivalPoints.20", ""),
            "rivin \"rivalPoints.20=\" luku ei kelpaa" },
        { "a carriage return", withValue(good, "day", "3\r5"), "rivin \"day=\" luku ei kelpaa" },
        { "no such rival", withValue(good, "nextOpponent", "21"),
            "siinä on lukuja, joihin peli ei päädy" },
        { "half a rival", withValue(good, "nextOpponent", "1.5"),
            "siinä on lukuja, joihin peli ei päädy" },
        { "a day before the week", withValue(good, "day", "-5"),
            "siinä on lukuja, joihin peli ei päädy" },
        { "half a day", withValue(good, "day", "0.5"), "siinä on lukuja, joihin peli ei päädy" },
        { "a day past the week", withValue(good, "day", "8"),
            "siinä on lukuja, joihin peli ei päädy" },
        { "fewer than no cars", withValue(good, "cars", "-3"),
            "siinä on lukuja, joihin peli ei päädy" },
        { "half a driver", withValue(good, "drivers", "1.5"),
            "siinä on lukuja, joihin peli ei päädy" },
        { "a year before the game's", withValue(good, "year", "1997"),
            "siinä on lukuja, joihin peli ei päädy" },
        { "a year of no calendar", withValue(good, "year", "inf"),
            "siinä on lukuja, joihin peli ei päädy" },
        { "a rival's half point", withValue(good, "rivalPoints.3", "2.5"),
            "siinä on lukuja, joihin peli ei päädy" },
        { "a name too long", withValue(good, "managerName", "Manageri Testaaja Nro1"),
            "rivin \"managerName=\" nimi ei kelpaa" },
        { "an empty name", withValue(good, "teamName", ""), "rivin \"teamName=\" nimi ei kelpaa" },
        { "an escaped control character", withValue(good, "managerName", "a\\x1Bb"),
            "rivin \"managerName=\" nimi ei kelpaa" },
        { "a raw control character", withValue(good, "managerName", "a\tb"),
            "rivin \"managerName=\" nimi ei kelpaa" },
        { "invalid UTF-8", withValue(good, "teamName", "\xC3\x28 talli"),
            "rivin \"teamName=\" nimi ei kelpaa" },
        { "the first version without the team's second name",
            withValue(firstVersionText, "teamListName", nullptr),
            "rivi \"teamListName=\" puuttuu" },
        { "the first version with another second name",
            withValue(firstVersionText, "teamListName", "Talli Cool"),
            "rivin \"teamListName=\" nimi ei kelpaa" },
        { "a character of no cell of its own", withValue(good, "managerName", "漢字"),
            "rivin \"managerName=\" nimi ei kelpaa" },
        { "an unknown escape", withValue(good, "managerName", "a\\n"),
            "rivin \"managerName=\" nimi ei kelpaa" },
        { "a cut escape", withValue(good, "managerName", "a\\x4"),
            "rivin \"managerName=\" nimi ei kelpaa" },
        { "a field twice", good + "money=5\n", "rivin 48 tieto on jo kerran annettu" },
        { "an unknown field", good + "cheat=1\n", "siinä on tuntematon tieto" },
        { "a line without a value", good + "money\n", "rivi 48 on rikki" },
        { "megabytes", good + std::string(3 << 20, '#'), "tiedosto on aivan liian suuri" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeptGame read = readKeptGame(c.text);
        EXPECT_FALSE(read.game);
        EXPECT_EQ(read.problem, "Kesken jäänyttä peliä ei voi jatkaa: " + c.reason + ".");
        // Shown below the credits, on one row that leaves its last column free, in either
        // language.
        EXPECT_LE(characterCount(read.problem), static_cast<std::size_t>(screenColumns - 1));
        const LanguageScope english(Language::English);
        const std::string translated = readKeptGame(c.text).problem;
        EXPECT_TRUE(translated.starts_with("Can't pick up the unfinished game: ")) << translated;
        EXPECT_LE(characterCount(translated), static_cast<std::size_t>(screenColumns - 1))
            << translated;
    }
    // The table's edits are real ones: the good text itself is read.
    EXPECT_TRUE(readKeptGame(good).game);
    EXPECT_TRUE(readKeptGame(good.substr(0, good.size() - 1)).game) << "without the last newline";
    std::string crlf;
    for (const char c : good)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(readKeptGame(crlf).game) << "with the line ends of another system";
}

// The offer names the day the main menu will show: a game kept before its week's invoice goes
// on at the invoice, and its menu then shows the next week's first day, in the next year after
// the year's last invoice.
TEST(KeptGameOffer, NamesTheDayTheMenuShows)
{
    struct Case {
        float day;
        float invoicesReceived;
        std::string shown;
    };
    const Case cases[] = {
        { 0, 0, "päivä 1 / 1998" },
        { 5, 10, "päivä 6 / 1998" },
        { 6, 10, "päivä 1 / 1998" },
        { 7, 10, "päivä 1 / 1998" },
        { 6, 47, "päivä 1 / 1999" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        HeadlessBackend backend;
        Console console { backend };
        GameState kept = playedState();
        kept.day = c.day;
        kept.invoicesReceived = c.invoicesReceived;
        backend.pressKeys("e");
        GameState state;
        EXPECT_EQ(offerKeptGame(console, state, KeptGame { kept, {} }), Step::NewManager);
        const std::string offer = backend.screen().text(23, 1, screenColumns);
        EXPECT_NE(offer.find(", Pertsan Talli Oy, " + c.shown + " "), std::string::npos) << offer;
    }
}
