#include "season/YearEnd.h"

#include "game/RivalTeams.h"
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

constexpr std::array<Prize, 4> prizes { {
    { 1, 3000000 },
    { 2, 1500000 },
    { 3, 500000 },
    { lastPlace, 10000 },
} };

float roundedPoints(float points)
{
    // The default rounding mode sends halves to the even neighbour.
    return std::nearbyint(points);
}

void showStatistics(Console& console, const GameState& state)
{
    console.clear();
    console.setColour(Colour::LightGreen, Colour::Black);
    console.print("   VUOSI");
    console.printNumber(state.year);
    console.printLine("ON VIERÄHTÄNYT. TÄSSÄPÄ TULOKSIA:");
    console.setColour(Colour::LightGrey, Colour::Black);
    console.printLine(
        " Tallisi nimi on " + state.teamName + " ja sun nimi on " + state.managerName + ".");
    console.setColour(Colour::LightCyan, Colour::Black);
    console.printLine(" HETKELLISET TILASTOT:");
    console.printLine();

    console.setColour(Colour::LightMagenta, Colour::Black);
    printValueLine(console, " Pisteitä......................", state.points);
    printValueLine(console, " Kokemusaste...................", state.experience);
    printValueLine(console, " Keskimääräinen voima..........", state.teamStrength);
    printValueLine(console, " Kilpailuja....................", state.races);
    printValueLine(console, " Kilpailuvoittoja..............", state.raceWins);
    printValueLine(console, " Laskuja.......................", state.invoicesReceived);
    printValueLine(console, " Innostus......................", state.enthusiasm);
    printValueLine(console, " Tapaturmia....................", state.accidents);
    printValueLine(console, " Kuskeja palkattuna............", state.drivers);
    printValueLine(console, " Autoja........................", state.cars);
    printValueLine(console, " Fanikirjeitä tullut...........", state.fanLetters);

    console.setColour(Colour::Red, Colour::Black);
    console.printLine();
    console.printLine();
    console.printLine(" Kaikilla talleilla on juuri tällä hetkellä varmasti kuset housuissa.");
    console.printLine(" Fanit ja managerit odottevat tätä hetkeä sairaasti. Kohta Suomen Mes-");
    console.printLine(" tari julkistetaan sanomalehdille ja uutistoimistoille...");
    console.printLine("                  Pröss a keu tu continuu....");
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
        console.printNumber(static_cast<float>(place));
        console.print(". " + entry.name + " ");
        console.printNumber(entry.points);
        console.endLine();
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
    console.print("  VUODEN");
    console.printNumber(state.year);
    console.printLine("PARHAIMMAT TALLIT :");

    console.setColour(Colour::Yellow, Colour::Black);
    console.printLine();
    console.printLine();
    console.printLine("        Ja Suomen mestari talli on " + ranking[0].name + " !!! Bravo !!!!");
    console.print("      Talli voitti mestaruuden pisteillä ");
    console.printNumber(ranking[0].points);
    console.printLine("!!!");

    console.setColour(Colour::LightGrey, Colour::Black);
    console.printLine();
    console.printLine("       Hopealle tulee huima " + ranking[1].name + " !! Onneksi olkoon !");
    console.print("          Heidän tallinsa pisteet olivat hurjat ");
    console.printNumber(ranking[1].points);
    console.printLine("!");

    console.setColour(Colour::Brown, Colour::Black);
    console.printLine();
    console.printLine("       Ja pronssille läähätti vaatimaton " + ranking[2].name + " !!!");
    console.print("             Heillä oli kohtalaiset ");
    console.printNumber(ranking[2].points);
    console.printLine("pistettä !");

    console.setColour(Colour::LightBlue, Colour::Black);
    console.printLine();
    console.printLine();
    console.printLine("       Ja tämän vuoden huonoin talli oli ilmanmuuta "
        + ranking[lastPlace - 1].name + "!!");
    console.print("          Tällä tallilla oli kuvottavat ");
    console.printNumber(ranking[lastPlace - 1].points);
    console.printLine("pistettä !");

    console.setColour(Colour::LightGreen, Colour::Black);
    console.printLine();
    console.printLine("                     ONNEA MESTAREILLE !!!!!");
    console.waitKey();
}

void showDecemberNewspaper(
    Console& console, GameState& state, const std::vector<RankingEntry>& ranking, Random& random)
{
    console.clear();
    console.setColour(Colour::LightGreen, Colour::Black);
    console.print(" RALLI SANOMAT - Joulukuu");
    console.printNumber(state.year);
    console.printLine("  Hinta:5.00+ alv.");
    console.printLine();
    console.setColour(Colour::LightGrey, Colour::Black);

    state.money += championshipPrize(ranking, state.teamListName);

    console.print("Nyt on taas Suomen Mestaruus vuodelta");
    console.printNumber(state.year);
    console.printLine("selvä.");
    console.printLine("Tämän joulun kisat sujuivat tavalliseen tapaan, hyvissä merkeissä, paitsi");
    console.printLine("tallien osalta tämä joulunaika on aikamoista kisailua. No alla tuloksia.");

    const auto nameAt = [&ranking](std::size_t place) { return ranking[place - 1].name; };
    console.printLine(nameAt(1) + " nettoaa mestaruudestaan 3000000 markkaa puhtaana käteen !");
    console.printLine(nameAt(2) + " nettoaa 2. sijastaan 1,5 miljoonaa markkaa !!!");
    console.printLine(nameAt(3) + " nettoaa 3. sijastaan vain 500000 markkaa !!!");
    console.printLine(nameAt(lastPlace) + " sai vuoden huonoimman tallin tittelin ja 10000 mk !!");
    console.printLine(
        nameAt(lastPlace) + " saa uuden, rikkaamman sponsorin ! He yrittävät nousua !!!");
    console.printLine(nameAt(19) + " menettää paljon suruissaan olevia kuskeja.");
    console.printLine(nameAt(4) + " on tyytyväinen neljänteen sijaansa.");
    console.printLine(nameAt(8) + " palkkaa ensi vuodeksi lisää kuskeja.");
    console.printLine(nameAt(9) + " toivoo itselleen parempaa manageria.");
    console.printLine(nameAt(2) + " ilkkuu alemmille sijoille sijoittuneita !!!");
    // Each half of the paper waits for a key and takes it: a key left unread would end the next
    // wait at once and then turn up as typed text in the main menu's answer.
    console.waitKey();

    console.printLine("Kaikkien tallejen pisteet nollataan.");
    const std::string_view team
        = drawFrom(random, std::span(rivalTeams).first<managerChangeTeamCount>()).managerChangeName;
    console.printLine(std::string(team) + " hankkii uuden managerin.");
    console.printLine("Entinen " + std::string(team) + ":n manageri oli liian ahne.");
    console.printLine("Monet tallit palkkaavat uusia jäseniä ja potkivat vanhoja pois.");
    console.printLine("Suurin osa talleista on tyytyväinen saavutuksiinsa.");
    console.printLine("Mutta silti lähes kaikki tallit haluavat parantaa sijojaan.");
    console.printLine("Hyvää uutta vuotta täältä Ralli Sanomistakin !!!");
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
    state.teamName = state.teamListName;
    state.year += 1;
}

} // namespace

std::vector<RankingEntry> rankTeams(const GameState& state)
{
    std::vector<RankingEntry> ranking;
    for (std::size_t rival = 0; rival < rivalTeams.size(); ++rival) {
        if (rival == playerListPlace)
            ranking.push_back({ state.teamName, roundedPoints(state.points) });
        ranking.push_back({ std::string(rivalTeams[rival].rankingName),
            roundedPoints(state.rivalPoints[rival]) });
    }

    // Each place takes the best of the places below it by exchanges; a later team with more
    // points than the current holder is swapped in at once.
    for (std::size_t i = 0; i + 1 < ranking.size(); ++i) {
        for (std::size_t j = i + 1; j < ranking.size(); ++j) {
            if (ranking[j].points > ranking[i].points)
                std::swap(ranking[i], ranking[j]);
        }
    }
    return ranking;
}

float championshipPrize(const std::vector<RankingEntry>& ranking, std::string_view teamListName)
{
    float prize = 0;
    for (const Prize& p : prizes) {
        if (ranking[p.place - 1].name == teamListName)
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
    startNewYear(state);
    return Step::MainLoopPass;
}
