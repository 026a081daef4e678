#include "raceday/NewsCommon.h"
#include "raceday/NewsItems.h"

#include <span>

namespace {

constexpr auto suingManagers = std::to_array<std::string_view>({
    "Urho Pelkonen",
    "Heimo Sorsa",
    "Oiva Tenhunen",
    "Veikko Sarvanto",
    "Eino Manninen",
    "Reijo Kemppi",
    "Arvo Tiainen",
    "Olavi Vesterinen",
    "Matti Vuorela",
    "Unto Rautio",
});

constexpr auto suedManagers = std::to_array<std::string_view>({
    "Risto Lampela",
    "Mauno Kiiskinen",
    "Jaakko Niskala",
    "Paavo Ojanperä",
    "Väinö Kurkela",
    "Lauri Rinne",
    "Onni Karppinen",
    "Aimo Peltola",
    "Toivo Jokela",
    "Iivari Puranen",
});

constexpr std::size_t hkRival = 8;

// A team from the rows that have a short and a full name.
const NewsTeam& drawNamedTeam(Random& random)
{
    return drawFrom(random, std::span(newsTeamTable).first<namedNewsTeams>());
}

float& pointsOf(GameState& state, const NewsTeam& team)
{
    return state.rivalPoints[static_cast<std::size_t>(team.rivalIndex)];
}

} // namespace

void rivalProtestNews(Console& console, GameState& state, Random& random)
{
    const NewsTeam& team = drawNamedTeam(random);
    pointsOf(state, team) += team.protestGain;
    console.print(team.shortName);
    console.printLine(" protestoi teitä vastaan ja se menee läpi.");
    console.printLine("Rahapussinne kevenee 10000 markalla. Joo....");
    state.money -= 10000;
    state.enthusiasm -= 5;
    state.points -= 3;
}

void hkChallengeNews(Console& console, GameState& state)
{
    console.printLine("HK:n Tallin manageri Pentti Harjula asettaa haasteen teitä");
    console.printLine("vastaan. Mutta protesti kääntyykin heidän itsensä päin ja");
    console.printLine("HK:n Tallin huumerikos selviää. HK:lta vähenee pisteet.");
    state.rivalPoints[hkRival] -= 1;
}

void courtCaseNews(Console& console, GameState& state, Random& random)
{
    // Drawn independently, so a team can take itself to court.
    const NewsTeam& suing = drawNamedTeam(random);
    const std::string_view suingManager = drawFrom(random, suingManagers);
    const NewsTeam& sued = drawFrom(random, newsTeamTable);
    const std::string_view suedManager = drawFrom(random, suedManagers);
    pointsOf(state, sued) -= 2;

    console.print(suing.shortName);
    console.print(" manageri ");
    console.print(suingManager);
    console.print(" on haastanut ");
    console.print(sued.genitiveName);
    console.printLine(" oikeuteen");
    console.print("rahapetoksesta. ");
    console.print(sued.genitiveName);
    console.print(" manageri ");
    console.print(suedManager);
    console.printLine(" on huijannut");
    console.print("pankkia katalasti. ");
    console.print(sued.genitiveName);
    console.printLine(" pisteet kevenevät 2 asteella.");
}

void rivalFallsBehindNews(Console& console, GameState& state, Random& random)
{
    const NewsTeam& team = drawNamedTeam(random);
    pointsOf(state, team) -= 1;
    console.print(team.fullName);
    console.printLine(" on jäänyt jälkeen. Heidän pisteensä putoavat !");
    console.print("Hahaa ");
    console.print(team.fullName);
    console.printLine("!!!");
}

void hkWinningStreakNews(Console& console, GameState& state)
{
    console.printLine("HK:n manageri Taisto Remes on saanut ikihuonon tiimin käsittämättömään");
    console.printLine(
        "vireeseen. HK:n tiimille tulee lisäpisteitä ja he ovat entistä innostuneempia");
    console.printLine("ajamaan. Heillä taitaa tulla voittoputki nyt...");
    state.rivalPoints[hkRival] += 3;
}

void rivalWinningStreakNews(Console& console, GameState& state, Random& random)
{
    const NewsTeam& team = drawFrom(random, newsTeamTable);
    pointsOf(state, team) += 2;
    console.print(team.genitiveName);
    console.printLine(" manageri Ville Korpela on saanut tallin uran nousuun.");
    console.printLine("Voittoputki on nähtävästi aluillaan. Pidä varasi !");
}
