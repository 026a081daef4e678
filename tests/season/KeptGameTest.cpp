#include "season/KeptGame.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// Every number of a state but nextOpponent, which only holds a rival's row.
std::vector<float*> numbersOf(GameState& state)
{
    std::vector<float*> numbers { &state.day, &state.year, &state.money, &state.points,
        &state.experience, &state.enthusiasm, &state.teamStrength, &state.winChance, &state.drivers,
        &state.cars, &state.raceWins, &state.races, &state.accidents, &state.invoicesReceived,
        &state.invoiceSlips, &state.invoiceAmount, &state.fanLetters, &state.sabotageAgents };
    for (float& points : state.rivalPoints)
        numbers.push_back(&points);
    return numbers;
}

GameState playedState()
{
    // The two team names set below differ from each other, so a reader that mixed them up would be
    // noticed. The year isn't set and comes from newGameState().
    GameState state = newGameState();
    state.managerName = "Testaaja";
    state.teamName = "Pertsan Talli Oy";
    state.teamListName = "Korvalan Talli Oy";
    state.day = 3;
    state.nextOpponent = 7;
    return state;
}

// The text with the value of `name` replaced, or with the line taken out if `value` is null.
std::string withValue(const std::string& text, const std::string& name, const char* value)
{
    // The newline in front ties the name to the start of a line, so "points" can't match inside a
    // longer name. Adding 1 steps past that newline, and it also turns a failed search, npos, into
    // 0, which the check below reports.
    const std::size_t start = text.find("\n" + name + "=") + 1;
    // One past the line's own newline. With a null value the whole line therefore vanishes and
    // leaves no empty one behind.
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
              123456.789f, 100013464.0f }; // the last needs all nine digits
    const std::string names[] = { "Öljy-Äijä Pökkelö", "vino\\viiva\\\\", "a=b=c", " välit ",
        "Жора ja ΣΩ", "\\x41 ei koodi" };
    const std::size_t count = std::size(awkward);
    for (std::size_t shift = 0; shift < count; ++shift) {
        SCOPED_TRACE(shift);
        GameState state = playedState();
        const std::vector<float*> numbers = numbersOf(state);
        for (std::size_t i = 0; i < numbers.size(); ++i)
            *numbers[i] = awkward[(i + shift) % count];
        state.nextOpponent = static_cast<float>(shift % rivalCount);
        state.managerName = names[shift % std::size(names)];
        state.teamName = names[(shift + 1) % std::size(names)];
        state.teamListName = names[(shift + 2) % std::size(names)];

        const KeptGame read = readKeptGame(keptGameText(state));
        ASSERT_TRUE(read.game) << read.problem;
        GameState back = *read.game;
        const std::vector<float*> backNumbers = numbersOf(back);
        for (std::size_t i = 0; i < numbers.size(); ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(*backNumbers[i]),
                std::bit_cast<std::uint32_t>(*numbers[i]))
                << "number " << i << ": " << *numbers[i];
        EXPECT_EQ(back.nextOpponent, state.nextOpponent);
        EXPECT_EQ(back.managerName, state.managerName);
        EXPECT_EQ(back.teamName, state.teamName);
        EXPECT_EQ(back.teamListName, state.teamListName);
    }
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
        EXPECT_EQ(read.problem, "Kesken jäänyttä peliä ei voi jatkaa: tieto " + name + " puuttuu.");
        ++lines;
    }
    EXPECT_EQ(lines, 3 + 19 + rivalCount);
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
        { "a later version", "kurvimestari-kept-game=2" + body, "tallenteen versio on tuntematon" },
        { "version with a space", "kurvimestari-kept-game= 1" + body,
            "tallenteen versio on tuntematon" },
        { "infinity", withValue(good, "money", "inf"), "luku money ei kelpaa" },
        { "not a number", withValue(good, "points", "nan"), "luku points ei kelpaa" },
        { "too large for a float", withValue(good, "money", "1e39"), "luku money ei kelpaa" },
        { "hexadecimal", withValue(good, "cars", "0x1p3"), "luku cars ei kelpaa" },
        { "a space", withValue(good, "cars", " 1"), "luku cars ei kelpaa" },
        { "a decimal comma", withValue(good, "cars", "1,5"), "luku cars ei kelpaa" },
        { "empty number", withValue(good, "rivalPoints.20", ""), "luku rivalPoints.20 ei kelpaa" },
        { "a carriage return", withValue(good, "day", "3\r"), "luku day ei kelpaa" },
        { "no such rival", withValue(good, "nextOpponent", "21"), "luku nextOpponent ei kelpaa" },
        { "half a rival", withValue(good, "nextOpponent", "1.5"), "luku nextOpponent ei kelpaa" },
        { "a name too long", withValue(good, "managerName", "Manageri Testaaja Nro1"),
            "nimi managerName ei kelpaa" },
        { "an empty name", withValue(good, "teamName", ""), "nimi teamName ei kelpaa" },
        { "an escaped control character", withValue(good, "managerName", "a\\x1Bb"),
            "nimi managerName ei kelpaa" },
        { "a raw control character", withValue(good, "managerName", "a\tb"),
            "nimi managerName ei kelpaa" },
        { "invalid UTF-8", withValue(good, "teamListName", "\xC3\x28 talli"),
            "nimi teamListName ei kelpaa" },
        { "a character of no cell of its own", withValue(good, "managerName", "漢字"),
            "nimi managerName ei kelpaa" },
        { "an unknown escape", withValue(good, "managerName", "a\\n"),
            "nimi managerName ei kelpaa" },
        { "a cut escape", withValue(good, "managerName", "a\\x4"), "nimi managerName ei kelpaa" },
        { "a field twice", good + "money=5\n", "rivin 45 tieto on jo kerran annettu" },
        { "an unknown field", good + "cheat=1\n", "siinä on tuntematon tieto" },
        { "a line without a value", good + "money\n", "rivi 45 on rikki" },
        { "megabytes", good + std::string(3 << 20, '#'), "tiedosto on aivan liian suuri" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KeptGame read = readKeptGame(c.text);
        EXPECT_FALSE(read.game);
        EXPECT_EQ(read.problem, "Kesken jäänyttä peliä ei voi jatkaa: " + c.reason + ".");
    }
    // The table's edits are real ones: the good text itself is read.
    EXPECT_TRUE(readKeptGame(good).game);
    EXPECT_TRUE(readKeptGame(good.substr(0, good.size() - 1)).game) << "without the last newline";
}
