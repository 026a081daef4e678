#include "season/YearEnd.h"

#include "season/SeasonTesting.h"
#include "support/LanguageScope.h"
#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Must stay above listedOrder, which copies it: within one source file, such objects are
// initialised in the order they are written.
const std::string player = "Korvalan Talli Oy";

// The ranking names in their listed order, the player's team seventh.
const std::vector<std::string> listedOrder { "Mäkelä TEAM", "Erskilän Talli", "The Rockkers",
    "Lättäsen veljesten Talli", "K-Talli", "QWertylän Mestarit RY", player, "Masters",
    "Power Turbins", "HK:n Talli", "POWER FORMULA", "N.A.T.O. Special Team", "Formula 1 Talli",
    "Vazu Nummelan Team", "Muskelit Oy", "VR:n Special Team", "Lärvilä Masters", "Siivilä Team",
    "Routapuro's Special Team", "Munamaakarit Oy", "Tuurilaakson S.U.X.", "The Shitheads" };

// Drops the points, so that an order can be compared as a plain list of names.
std::vector<std::string> namesOf(const std::vector<RankingEntry>& ranking)
{
    std::vector<std::string> names;
    for (const RankingEntry& entry : ranking)
        names.push_back(entry.name);
    return names;
}

// The listed order with the teams at two places (1-based) exchanged.
std::vector<std::string> exchanged(std::size_t first, std::size_t second)
{
    std::vector<std::string> names = listedOrder;
    std::swap(names[first - 1], names[second - 1]);
    return names;
}

// The listed order with `name` taken out and put back in at `place` (1-based).
std::vector<std::string> movedTo(const std::string& name, std::size_t place)
{
    std::vector<std::string> names = listedOrder;
    std::erase(names, name);
    // With one name taken out, 21 are left, so place 22 inserts at the end and is still valid.
    names.insert(names.begin() + static_cast<std::ptrdiff_t>(place - 1), name);
    return names;
}

GameState yearEndState()
{
    GameState state = newGameState();
    state.teamName = player;
    state.managerName = "Testaaja";
    state.invoicesReceived = 48;
    state.day = 0;
    return state;
}

// The order of the members matters: console and keys both hold on to backend, so it must be built
// before them and destroyed after them. A sixth wait would get no key, as the source ends after
// five.
struct YearEndTest : ::testing::Test {
    HeadlessBackend backend;
    Console console { backend };
    GameState state = yearEndState();
    ScriptedRandom random { 4 };
    // Statistics, ranking, best teams, and the newspaper's two halves.
    KeyAtEachWait keys { backend, 5 };
};

} // namespace

TEST(RankTeams, OrdersByPointsWithTheExchangeSortsTies)
{
    // Rivals 0 to 3 have 1, 2, 2 and 3 points. Comparing each place with every later one, and
    // exchanging when the later has more, turns 1 2 2 3 into 2 1 2 3, then 3 1 2 2, 3 2 1 2 and 3
    // 2 2 1. The two teams with 2 points end up reversed, where a stable sort would keep them in
    // listed order.
    std::vector<std::string> ties = listedOrder;
    ties.erase(ties.begin(), ties.begin() + 4);
    ties.insert(ties.begin(),
        { "Lättäsen veljesten Talli", "The Rockkers", "Erskilän Talli", "Mäkelä TEAM" });

    // The player's 40000 is exchanged with the first place, then the displaced Mäkelä TEAM with
    // the second and Erskilän Talli with the third. The Rockkers therefore land seventh, where the
    // player stood.
    std::vector<std::string> beyondSixteenBits { player, "Mäkelä TEAM", "Erskilän Talli",
        "Lättäsen veljesten Talli", "K-Talli", "QWertylän Mestarit RY", "The Rockkers" };
    beyondSixteenBits.insert(beyondSixteenBits.end(), listedOrder.begin() + 7, listedOrder.end());

    struct Case {
        std::string title;
        float playerPoints;
        // Pairs of a rival's index and its points. Rivals are counted from 0 without the player,
        // so index 6 is the eighth listed name and index 20 the last.
        std::vector<std::pair<int, float>> rivalPoints;
        std::vector<std::string> order;
    };
    // One high scorer trades places with the leader, so the other teams stay put. A lone low
    // scorer instead moves down one place at a time, and each team below it moves up one.
    const std::vector<Case> cases {
        { "all at zero", 0, {}, listedOrder },
        { "the player alone with points", 10, {}, exchanged(1, 7) },
        { "ties", 0, { { 0, 1 }, { 1, 2 }, { 2, 2 }, { 3, 3 } }, ties },
        { "the player alone below zero", -2, {}, movedTo(player, 22) },
        { "the last rival alone with points", 0, { { 20, 1 } }, exchanged(1, 22) },
        { "beyond 16 bits", 40000, { { 0, 32767.5f }, { 1, 32767 } }, beyondSixteenBits },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        GameState state = yearEndState();
        state.points = c.playerPoints;
        for (auto [rival, points] : c.rivalPoints)
            state.rivalPoints[rival] = points;
        const std::vector<RankingEntry> ranking = rankTeams(state);
        EXPECT_EQ(namesOf(ranking), c.order);
        // Starts at 1 because each place is compared with the one before it. This holds whatever
        // order the ties take.
        for (std::size_t place = 1; place < ranking.size(); ++place)
            EXPECT_GE(ranking[place - 1].points, ranking[place].points) << "place " << place;
    }
}

TEST(RankTeams, RoundsHalvesToEvenWithoutASixteenBitLimit)
{
    struct Case {
        float points;
        float ranked;
    };
    // A half goes to the even neighbour: 0.5 gives 0, while both 1.5 and 2.5 give 2. 32767.5 gives
    // 32768, one more than a signed 16-bit number can hold.
    const Case cases[] = { { 3, 3 }, { 0.5f, 0 }, { 1.5f, 2 }, { 2.5f, 2 }, { -2.5f, -2 },
        { 3.4f, 3 }, { 32767.5f, 32768 }, { 40000, 40000 }, { -40000, -40000 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        GameState state = yearEndState();
        state.points = c.points;
        // The last rival gets the same points, so the rounding is checked for a rival as well as
        // for the player.
        state.rivalPoints[20] = c.points;
        for (const RankingEntry& entry : rankTeams(state)) {
            // Found by name, because the points under test also decide the place.
            if (entry.name == player || entry.name == "The Shitheads") {
                EXPECT_EQ(entry.points, c.ranked) << entry.name;
            }
        }
    }
}

TEST(RecordSeason, CountsChampionshipsAndKeepsTheBestYear)
{
    struct Career {
        float championships;
        float bestPlace;
        float bestPoints;
    };
    struct Case {
        std::string title;
        Career before;
        float playerPoints;
        std::vector<std::pair<int, float>> rivalPoints;
        Career after;
    };
    const Case cases[] = {
        { "the first year, won", { 0, 0, 0 }, 10, { { 0, 9 } }, { 1, 1, 10 } },
        { "the first year, last", { 0, 0, 0 }, -3, {}, { 0, 22, -3 } },
        // Equal points leave the player's row where the exchanges put it, not at the first
        // row of that name or of those points.
        { "level with every rival", { 0, 0, 0 }, 0, {}, { 0, 7, 0 } },
        { "a worse year keeps the best", { 2, 1, 40 }, 5, { { 0, 9 } }, { 2, 1, 40 } },
        { "a better place with fewer points", { 0, 3, 50 }, 8, { { 0, 9 } }, { 0, 2, 8 } },
        { "the same place with more points", { 1, 1, 12 }, 30, {}, { 2, 1, 30 } },
        { "the same place with fewer points", { 1, 1, 30 }, 12, {}, { 2, 1, 30 } },
        { "halves rounded as ranked", { 0, 0, 0 }, 2.5f, {}, { 1, 1, 2 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        GameState state = yearEndState();
        state.championships = c.before.championships;
        state.bestSeasonPlace = c.before.bestPlace;
        state.bestSeasonPoints = c.before.bestPoints;
        state.points = c.playerPoints;
        for (auto [rival, points] : c.rivalPoints)
            state.rivalPoints[rival] = points;
        recordSeason(state);
        EXPECT_EQ(state.championships, c.after.championships);
        EXPECT_EQ(state.bestSeasonPlace, c.after.bestPlace);
        EXPECT_EQ(state.bestSeasonPoints, c.after.bestPoints);
    }
}

// A rival renamed to the player's team name: the player's own row is the one counted.
TEST(RecordSeason, CountsThePlayersRowNotItsName)
{
    GameState state = yearEndState();
    state.teamName = "Mäkelä TEAM";
    state.rivalPoints[0] = 20;
    state.points = 5;
    recordSeason(state);
    EXPECT_EQ(state.championships, 0);
    EXPECT_EQ(state.bestSeasonPlace, 2);
}

TEST_F(YearEndTest, FourScreens)
{
    state.year = 1998;
    // These points rank Mäkelä TEAM, Erskilän Talli and The Rockkers first to third. The teams at
    // zero keep their listed order from fourth place on, with Lättäsen veljesten Talli leading
    // them, and the player drops to last.
    state.points = -2;
    state.rivalPoints[0] = 12;
    state.rivalPoints[1] = 7;
    state.rivalPoints[2] = 3;
    state.experience = 358;
    EXPECT_EQ(yearEnd(console, state, random), Step::MainLoopPass);
    // Stops the test here if a wait is missing, since the indexing below would otherwise run past
    // the end.
    ASSERT_EQ(keys.screens.size(), 5u);
    EXPECT_EQ(random.counts(), std::vector<int> { 10 });

    const Screen& statistics = keys.screens[0];
    EXPECT_EQ(statistics.rowText(1), "   VUOSI 1998 ON VIERÄHTÄNYT. TÄSSÄPÄ TULOKSIA:");
    EXPECT_EQ(statistics.cell(1, 4).foreground, Colour::LightGreen);
    EXPECT_EQ(statistics.rowText(2), " Tallisi nimi on Korvalan Talli Oy ja sun nimi on Testaaja.");
    EXPECT_EQ(statistics.rowText(3), " HETKELLISET TILASTOT:");
    EXPECT_EQ(statistics.rowText(5), " Pisteitä......................-2");
    EXPECT_EQ(statistics.rowText(6), " Kokemusaste................... 358");
    EXPECT_EQ(statistics.rowText(10), " Laskuja....................... 48");
    EXPECT_EQ(statistics.rowText(15), " Fanikirjeitä tullut........... 0");
    EXPECT_EQ(statistics.cell(15, 2).foreground, Colour::LightMagenta);
    EXPECT_EQ(statistics.rowText(21), "                  Pröss a keu tu continuu....");
    EXPECT_EQ(statistics.cell(21, 19).foreground, Colour::Red);

    // Index 1, the ranking, is passed over here; RankingRowsAndColours checks it.
    const Screen& best = keys.screens[2];
    EXPECT_EQ(best.rowText(1), "  VUODEN 1998 PARHAIMMAT TALLIT :");
    EXPECT_EQ(best.rowText(4), "        Ja Suomen mestari talli on Mäkelä TEAM !!! Bravo !!!!");
    EXPECT_EQ(best.rowText(5), "      Talli voitti mestaruuden pisteillä  12 !!!");
    EXPECT_EQ(best.rowText(7), "       Hopealle tulee huima Erskilän Talli !! Onneksi olkoon !");
    EXPECT_EQ(best.rowText(8), "          Heidän tallinsa pisteet olivat hurjat  7 !");
    EXPECT_EQ(best.rowText(10), "       Ja pronssille läähätti vaatimaton The Rockkers !!!");
    EXPECT_EQ(best.rowText(11), "             Heillä oli kohtalaiset  3 pistettä !");
    EXPECT_EQ(best.rowText(14),
        "       Ja tämän vuoden huonoin talli oli ilmanmuuta Korvalan Talli Oy!!");
    EXPECT_EQ(best.rowText(15), "          Tällä tallilla oli kuvottavat -2 pistettä !");
    EXPECT_EQ(best.rowText(17), "                     ONNEA MESTAREILLE !!!!!");
    // By column 22 the text of each of these rows has begun, so one column serves them all.
    const std::pair<int, Colour> bestColours[] = { { 4, Colour::Yellow }, { 7, Colour::LightGrey },
        { 10, Colour::Brown }, { 14, Colour::LightBlue }, { 17, Colour::LightGreen } };
    for (auto [row, colour] : bestColours)
        EXPECT_EQ(best.cell(row, 22).foreground, colour) << "row " << row;

    // The paper stops after its results until a key, then goes on below them.
    const Screen& firstHalf = keys.screens[3];
    EXPECT_EQ(firstHalf.rowText(1), " RALLI SANOMAT - Joulukuu 1998   Hinta:5.00+ alv.");
    EXPECT_EQ(firstHalf.rowText(3), "Nyt on taas Suomen Mestaruus vuodelta 1998 selvä.");
    EXPECT_EQ(firstHalf.cell(3, 1).foreground, Colour::LightGrey);
    const std::pair<int, std::string> results[] = {
        { 6, "Mäkelä TEAM nettoaa mestaruudestaan 3000000 markkaa puhtaana käteen !" },
        { 7, "Erskilän Talli nettoaa 2. sijastaan 1,5 miljoonaa markkaa !!!" },
        { 8, "The Rockkers nettoaa 3. sijastaan vain 500000 markkaa !!!" },
        { 9, "Korvalan Talli Oy sai vuoden huonoimman tallin tittelin ja 10000 mk !!" },
        { 10, "Korvalan Talli Oy saa uuden, rikkaamman sponsorin ! He yrittävät nousua !!!" },
        { 11, "Munamaakarit Oy menettää paljon suruissaan olevia kuskeja." },
        { 12, "Lättäsen veljesten Talli on tyytyväinen neljänteen sijaansa." },
        { 13, "Power Turbins palkkaa ensi vuodeksi lisää kuskeja." },
        { 14, "HK:n Talli toivoo itselleen parempaa manageria." },
        { 15, "Erskilän Talli ilkkuu alemmille sijoille sijoittuneita !!!" },
    };
    for (const auto& [row, text] : results)
        EXPECT_EQ(firstHalf.rowText(row), text) << "row " << row;
    // Still blank at the fourth wait, which shows that the paper stopped before printing its
    // second half.
    EXPECT_EQ(firstHalf.rowText(16), "");

    const Screen& secondHalf = keys.screens[4];
    // The last result is still in place, so the second half is added below the first without
    // clearing the screen.
    EXPECT_EQ(secondHalf.rowText(15), results[9].second);
    EXPECT_EQ(secondHalf.rowText(16), "Kaikkien tallejen pisteet nollataan.");
    EXPECT_EQ(secondHalf.rowText(17), "Ktalli hankkii uuden managerin.");
    EXPECT_EQ(secondHalf.rowText(18), "Entinen Ktalli:n manageri oli liian ahne.");
    EXPECT_EQ(secondHalf.rowText(22), "Hyvää uutta vuotta täältä Ralli Sanomistakin !!!");
    // Every key is taken, so none is left to be typed into the main menu's answer.
    EXPECT_EQ(backend.keysLeft(), 0u);
}

TEST_F(YearEndTest, RankingRowsAndColours)
{
    struct Case {
        float playerPoints;
        int playerRow;
        std::vector<std::pair<int, std::string>> rows;
        Language language = Language::Finnish;
    };
    const Case cases[] = {
        { 0, 7,
            { { 1, " 1 . Mäkelä TEAM  0" }, { 7, " 7 . Korvalan Talli Oy  0" },
                { 22, " 22 . The Shitheads  0" } } },
        { 10, 1, { { 1, " 1 . Korvalan Talli Oy  10" }, { 7, " 7 . Mäkelä TEAM  0" } } },
        { -2, 22, { { 7, " 7 . Masters  0" }, { 22, " 22 . Korvalan Talli Oy -2" } } },
        { 40000, 1, { { 1, " 1 . Korvalan Talli Oy  40000" } } },
        // English puts the full stop right after the place, one space before the points.
        { 10, 1, { { 1, " 1. Korvalan Talli Oy 10" } }, Language::English },
        { -2, 22, { { 22, " 22. Korvalan Talli Oy -2" } }, Language::English },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerPoints);
        const LanguageScope inLanguage(c.language);
        HeadlessBackend headless;
        Console screenConsole { headless };
        KeyAtEachWait waits { headless, 5 };
        ScriptedRandom draws { 0 };
        GameState ending = yearEndState();
        ending.points = c.playerPoints;
        yearEnd(screenConsole, ending, draws);
        ASSERT_EQ(waits.screens.size(), 5u);

        const Screen& ranking = waits.screens[1];
        for (const auto& [row, text] : c.rows)
            EXPECT_EQ(ranking.rowText(row), text);
        for (int row = 1; row <= 22; ++row) {
            const Colour expected = row == c.playerRow ? Colour::White
                : row == 22                            ? Colour::Red
                : row < c.playerRow                    ? Colour::LightGreen
                                                       : Colour::Green;
            EXPECT_EQ(ranking.cell(row, 2).foreground, expected) << "row " << row;
            EXPECT_EQ(ranking.cell(row, 8).foreground, expected) << "row " << row;
        }
    }
}

TEST_F(YearEndTest, PointsBeyondSixteenBitsPrintAsTheyAre)
{
    state.points = 40000; // four thousand cheats
    yearEnd(console, state, random);
    ASSERT_EQ(keys.screens.size(), 5u);
    EXPECT_EQ(keys.screens[2].rowText(5), "      Talli voitti mestaruuden pisteillä  40000 !!!");
    EXPECT_EQ(state.money, 1000000 + 3000000);
    // The year is in the career before its points are cleared.
    EXPECT_EQ(state.championships, 1);
    EXPECT_EQ(state.bestSeasonPoints, 40000);
}

TEST_F(YearEndTest, PrizesByPlace)
{
    struct Case {
        std::string title;
        float playerPoints;
        int rivalsAhead;
        float prize;
    };
    // Rivals ahead have 10 points and the rest none, so a player with 5 comes right behind them.
    // With all at zero the player stays seventh and wins nothing, while -2 points bring last place
    // and its 10000.
    const Case cases[] = {
        { "champion", 10, 0, 3000000 },
        { "second", 5, 1, 1500000 },
        { "third", 5, 2, 500000 },
        { "fourth", 5, 3, 0 },
        { "seventh, all at zero", 0, 0, 0 },
        { "last", -2, 0, 10000 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        HeadlessBackend headless;
        Console screenConsole { headless };
        KeyAtEachWait waits { headless, 5 };
        ScriptedRandom draws { 0 };
        GameState ending = yearEndState();
        ending.money = -600000; // the prize counts before any dismissal
        ending.points = c.playerPoints;
        // Fills from rival 0 up, so rivalsAhead is also the number of teams placed above the
        // player.
        for (int rival = 0; rival < c.rivalsAhead; ++rival)
            ending.rivalPoints[rival] = 10;
        yearEnd(screenConsole, ending, draws);
        EXPECT_EQ(ending.money, -600000 + c.prize);
    }
}

TEST_F(YearEndTest, StartsTheNewYear)
{
    state.year = 2003;
    state.points = 14;
    // With 3 points for each rival, the player's 14 win the championship, which explains the prize
    // expected below.
    state.rivalPoints.fill(3);
    state.teamStrength = 230.5f;
    state.enthusiasm = 91;
    state.experience = 0;
    state.money = 20000;
    state.drivers = 4;
    state.cars = 2;
    state.raceWins = 30;
    state.races = 61;
    state.accidents = 2;
    state.fanLetters = 6;
    state.sabotageAgents = 1;
    state.invoiceSlips = 48;
    EXPECT_EQ(yearEnd(console, state, random), Step::MainLoopPass);

    // Each value checked from here to the year differs from the one set before the call, so a
    // counter that was left alone fails the test.
    for (float points : state.rivalPoints)
        EXPECT_EQ(points, 0);
    EXPECT_EQ(state.points, 0);
    EXPECT_EQ(state.invoicesReceived, 0);
    EXPECT_EQ(state.teamStrength, 5.5f);
    EXPECT_EQ(state.enthusiasm, 2);
    EXPECT_EQ(state.experience, 5);
    EXPECT_EQ(state.year, 2004);

    EXPECT_EQ(state.money, 20000 + 3000000); // the champion's prize, kept into the new year
    EXPECT_EQ(state.drivers, 4);
    EXPECT_EQ(state.cars, 2);
    EXPECT_EQ(state.raceWins, 30);
    EXPECT_EQ(state.races, 61);
    EXPECT_EQ(state.accidents, 2);
    EXPECT_EQ(state.fanLetters, 6);
    EXPECT_EQ(state.sabotageAgents, 1);
    // The slips keep their count of 48 although invoicesReceived went back to 0: the two are
    // separate counters.
    EXPECT_EQ(state.invoiceSlips, 48);
    EXPECT_EQ(state.day, 0);
    EXPECT_EQ(state.managerName, "Testaaja");
}
