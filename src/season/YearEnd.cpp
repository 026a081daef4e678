#include "season/YearEnd.h"

#include "console/NumberFormat.h"
#include "game/RivalTeams.h"
#include "i18n/Translate.h"
#include "season/ValueLine.h"

#include <array>
#include <cmath>
#include <span>
#include <utility>

namespace {

// The player's team is listed after the sixth rival; ties depend on this order.
constexpr std::size_t playerListPlace = 6;

// The year's worst team, at the bottom of the ranking.
constexpr std::size_t lastPlace = teamCount;

struct Prize {
    std::size_t place;
    float money;
};

// Places not listed here win nothing. The newspaper lines name the same sums in words, so both
// have to be changed together.
constexpr std::array<Prize, 4> prizes { {
    { 1, 3000000 },
    { 2, 1500000 },
    { 3, 500000 },
    { lastPlace, 10000 },
} };

// The ranking compares these rounded values, so 11.6 and 12.4 both become 12 and count as a tie. A
// half such as 2.5 becomes 2, while 3.5 becomes 4.
float roundedPoints(float points)
{
    // The default rounding mode sends halves to the even neighbour.
    return std::nearbyint(points);
}

// Shows the values of the year just played, so it has to run before startNewYear(). The points are
// passed on unrounded here, unlike in the ranking.
void showStatistics(Console& console, const GameState& state)
{
    console.clear();
    console.setColour(Colour::LightGreen, Colour::Black);
    console.printLine(tr("   VUOSI{year}ON VIERÄHTÄNYT. TÄSSÄPÄ TULOKSIA:",
        { { "year", formatNumber(state.year) } }));
    console.setColour(Colour::LightGrey, Colour::Black);
    console.printLine(tr(" Tallisi nimi on {team} ja sun nimi on {manager}.",
        { { "team", state.teamName }, { "manager", state.managerName } }));
    console.setColour(Colour::LightCyan, Colour::Black);
    console.printLine(tr(" HETKELLISET TILASTOT:"));
    console.printLine();

    console.setColour(Colour::LightMagenta, Colour::Black);
    printValueLine(console, tr(" Pisteitä......................"), state.points);
    printValueLine(console, tr(" Kokemusaste..................."), state.experience);
    printValueLine(console, tr(" Keskimääräinen voima.........."), state.teamStrength);
    printValueLine(console, tr(" Kilpailuja...................."), state.races);
    printValueLine(console, tr(" Kilpailuvoittoja.............."), state.raceWins);
    printValueLine(console, tr(" Laskuja......................."), state.invoicesReceived);
    printValueLine(console, tr(" Innostus......................"), state.enthusiasm);
    printValueLine(console, tr(" Tapaturmia...................."), state.accidents);
    printValueLine(console, tr(" Kuskeja palkattuna............"), state.drivers);
    printValueLine(console, tr(" Autoja........................"), state.cars);
    printValueLine(console, tr(" Fanikirjeitä tullut..........."), state.fanLetters);

    console.setColour(Colour::Red, Colour::Black);
    console.printLine();
    console.printLine();
    console.printLines(tr(" Kaikilla talleilla on juuri tällä hetkellä varmasti kuset housuissa.\n"
                          " Fanit ja managerit odottevat tätä hetkeä sairaasti. Kohta Suomen Mes-\n"
                          " tari julkistetaan sanomalehdille ja uutistoimistoille..."));
    console.printLine(tr("                  Pröss a keu tu continuu...."));
    console.waitKey();
}

void showRanking(Console& console, const GameState& state, const std::vector<RankingEntry>& ranking)
{
    console.clear();
    console.setColour(Colour::LightGreen, Colour::Black);
    for (std::size_t index = 0; index < ranking.size(); ++index) {
        const std::size_t place = index + 1;
        const RankingEntry& entry = ranking[index];
        if (place == lastPlace)
            console.setColour(Colour::Red, Colour::Black);
        // The player's row stands out, and the rows below it change colour.
        const bool playersRow = entry.name == state.teamName;
        if (playersRow)
            console.setColour(Colour::White, Colour::Black);
        console.printLine(tr("{place}. {team} {points}",
            { { "place", formatNumber(static_cast<float>(place)) }, { "team", entry.name },
                { "points", formatNumber(entry.points) } }));
        if (playersRow)
            console.setColour(Colour::Green, Colour::Black);
    }
    console.waitKey();
}

void showBestTeams(
    Console& console, const GameState& state, const std::vector<RankingEntry>& ranking)
{
    console.clear();
    console.setColour(Colour::LightGreen, Colour::Black);
    console.printLine(
        tr("  VUODEN{year}PARHAIMMAT TALLIT :", { { "year", formatNumber(state.year) } }));

    console.setColour(Colour::Yellow, Colour::Black);
    console.printLine();
    console.printLine();
    console.printLines(trCount("        Ja Suomen mestari talli on {team} !!! Bravo !!!!\n"
                               "      Talli voitti mestaruuden pisteillä {points}!!!",
        ranking[0].points,
        { { "team", ranking[0].name }, { "points", formatNumber(ranking[0].points) } }));

    console.setColour(Colour::LightGrey, Colour::Black);
    console.printLine();
    console.printLines(trCount("       Hopealle tulee huima {team} !! Onneksi olkoon !\n"
                               "          Heidän tallinsa pisteet olivat hurjat {points}!",
        ranking[1].points,
        { { "team", ranking[1].name }, { "points", formatNumber(ranking[1].points) } }));

    console.setColour(Colour::Brown, Colour::Black);
    console.printLine();
    console.printLines(trCount("       Ja pronssille läähätti vaatimaton {team} !!!\n"
                               "             Heillä oli kohtalaiset {points}pistettä !",
        ranking[2].points,
        { { "team", ranking[2].name }, { "points", formatNumber(ranking[2].points) } }));

    console.setColour(Colour::LightBlue, Colour::Black);
    console.printLine();
    console.printLine();
    console.printLines(trCount("       Ja tämän vuoden huonoin talli oli ilmanmuuta {team}!!\n"
                               "          Tällä tallilla oli kuvottavat {points}pistettä !",
        ranking[lastPlace - 1].points,
        { { "team", ranking[lastPlace - 1].name },
            { "points", formatNumber(ranking[lastPlace - 1].points) } }));

    console.setColour(Colour::LightGreen, Colour::Black);
    console.printLine();
    console.printLine(tr("                     ONNEA MESTAREILLE !!!!!"));
    console.waitKey();
}

void showDecemberNewspaper(
    Console& console, GameState& state, const std::vector<RankingEntry>& ranking, Random& random)
{
    console.clear();
    console.setColour(Colour::LightGreen, Colour::Black);
    console.printLine(tr(" RALLI SANOMAT - Joulukuu{year}  Hinta:5.00+ alv.",
        { { "year", formatNumber(state.year) } }));
    console.printLine();
    console.setColour(Colour::LightGrey, Colour::Black);

    state.money += championshipPrize(ranking, state.teamName);

    console.printLines(
        tr("Nyt on taas Suomen Mestaruus vuodelta{year}selvä.\n"
           "Tämän joulun kisat sujuivat tavalliseen tapaan, hyvissä merkeissä, paitsi\n"
           "tallien osalta tämä joulunaika on aikamoista kisailua. No alla tuloksia.",
            { { "year", formatNumber(state.year) } }));

    struct TeamLine {
        std::size_t place;
        std::string_view text;
    };
    static constexpr TeamLine teamLines[] = {
        { 1, N_("{team} nettoaa mestaruudestaan 3000000 markkaa puhtaana käteen !") },
        { 2, N_("{team} nettoaa 2. sijastaan 1,5 miljoonaa markkaa !!!") },
        { 3, N_("{team} nettoaa 3. sijastaan vain 500000 markkaa !!!") },
        { lastPlace, N_("{team} sai vuoden huonoimman tallin tittelin ja 10000 mk !!") },
        { lastPlace, N_("{team} saa uuden, rikkaamman sponsorin ! He yrittävät nousua !!!") },
        { 19, N_("{team} menettää paljon suruissaan olevia kuskeja.") },
        { 4, N_("{team} on tyytyväinen neljänteen sijaansa.") },
        { 8, N_("{team} palkkaa ensi vuodeksi lisää kuskeja.") },
        { 9, N_("{team} toivoo itselleen parempaa manageria.") },
        { 2, N_("{team} ilkkuu alemmille sijoille sijoittuneita !!!") },
    };
    for (const TeamLine& line : teamLines)
        console.printLine(tr(line.text, { { "team", ranking[line.place - 1].name } }));
    // Each half of the paper waits for a key and takes it: a key left unread would end the next
    // wait at once and then turn up as typed text in the main menu's answer.
    console.waitKey();

    console.printLine(tr("Kaikkien tallejen pisteet nollataan."));
    const std::string_view team = trContext("team",
        drawFrom(random, std::span(rivalTeams).first<managerChangeTeamCount>()).managerChangeName);
    console.printLines(tr("{team} hankkii uuden managerin.\n"
                          "Entinen {team}:n manageri oli liian ahne.",
        { { "team", team } }));
    console.printLine(tr("Monet tallit palkkaavat uusia jäseniä ja potkivat vanhoja pois."));
    console.printLine(tr("Suurin osa talleista on tyytyväinen saavutuksiinsa."));
    console.printLine(tr("Mutta silti lähes kaikki tallit haluavat parantaa sijojaan."));
    console.printLine(tr("Hyvää uutta vuotta täältä Ralli Sanomistakin !!!"));
    console.waitKey();
}

void startNewYear(GameState& state)
{
    state.rivalPoints.fill(0);
    state.points = 0;
    state.invoicesReceived = 0;
    state.teamStrength = 5.5f;
    state.enthusiasm = 2;
    state.experience = 5;
    state.year += 1;
}

} // namespace

namespace {

// The ranking with the player's own row marked, as a rival may bear the same name.
struct RankedTeam {
    RankingEntry entry;
    bool players = false;
};

std::vector<RankedTeam> rankedTeams(const GameState& state)
{
    std::vector<RankedTeam> ranking;
    for (std::size_t rival = 0; rival < rivalTeams.size(); ++rival) {
        if (rival == playerListPlace)
            ranking.push_back({ { state.teamName, roundedPoints(state.points) }, true });
        ranking.push_back({ { std::string(trContext("team", rivalTeams[rival].rankingName)),
                                roundedPoints(state.rivalPoints[rival]) },
            false });
    }

    // Each place takes the best of the places below it by exchanges; a later team with more
    // points than the current holder is swapped in at once.
    for (std::size_t i = 0; i + 1 < ranking.size(); ++i) {
        for (std::size_t j = i + 1; j < ranking.size(); ++j) {
            if (ranking[j].entry.points > ranking[i].entry.points)
                std::swap(ranking[i], ranking[j]);
        }
    }
    return ranking;
}

} // namespace

std::vector<RankingEntry> rankTeams(const GameState& state)
{
    std::vector<RankingEntry> ranking;
    for (const RankedTeam& team : rankedTeams(state))
        ranking.push_back(team.entry);
    return ranking;
}

void recordSeason(GameState& state)
{
    const std::vector<RankedTeam> ranking = rankedTeams(state);
    std::size_t index = 0;
    while (!ranking[index].players)
        ++index;
    const float place = static_cast<float>(index + 1);
    const float points = ranking[index].entry.points;
    if (place == 1)
        state.championships += 1;
    const bool better = state.bestSeasonPlace == 0 || place < state.bestSeasonPlace
        || (place == state.bestSeasonPlace && points > state.bestSeasonPoints);
    if (better) {
        state.bestSeasonPlace = place;
        state.bestSeasonPoints = points;
    }
}

float championshipPrize(const std::vector<RankingEntry>& ranking, std::string_view teamName)
{
    float prize = 0;
    for (const Prize& p : prizes) {
        if (ranking[p.place - 1].name == teamName)
            prize += p.money;
    }
    return prize;
}

Step yearEnd(Console& console, GameState& state, Random& random)
{
    showStatistics(console, state);
    const std::vector<RankingEntry> ranking = rankTeams(state);
    showRanking(console, state, ranking);
    showBestTeams(console, state, ranking);
    showDecemberNewspaper(console, state, ranking, random);
    recordSeason(state);
    startNewYear(state);
    return Step::MainLoopPass;
}
