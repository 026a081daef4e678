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

// A rival index from the rows that have a short and a full name.
std::size_t drawNamedTeam(Random& random)
{
    return drawFrom(random, std::span(newsDrawOrder).first<namedNewsTeams>());
}

std::size_t drawAnyTeam(Random& random)
{
    return drawFrom(random, newsDrawOrder);
}

} // namespace

void rivalProtestNews(Console& console, GameState& state, Random& random)
{
    const std::size_t rival = drawNamedTeam(random);
    const RivalTeam& team = rivalTeams[rival];
    state.rivalPoints[rival] += team.protestGain;
    console.print(team.newsShortName);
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
    const RivalTeam& suing = rivalTeams[drawNamedTeam(random)];
    const std::string_view suingManager = drawFrom(random, suingManagers);
    const std::size_t suedRival = drawAnyTeam(random);
    const RivalTeam& sued = rivalTeams[suedRival];
    const std::string_view suedManager = drawFrom(random, suedManagers);
    state.rivalPoints[suedRival] -= 2;

    console.print(suing.newsShortName);
    console.print(" manageri ");
    console.print(suingManager);
    console.print(" on haastanut ");
    console.print(sued.newsGenitiveName);
    console.printLine(" oikeuteen");
    console.print("rahapetoksesta. ");
    console.print(sued.newsGenitiveName);
    console.print(" manageri ");
    console.print(suedManager);
    console.printLine(" on huijannut");
    console.print("pankkia katalasti. ");
    console.print(sued.newsGenitiveName);
    console.printLine(" pisteet kevenevät 2 asteella.");
}

void rivalFallsBehindNews(Console& console, GameState& state, Random& random)
{
    const std::size_t rival = drawNamedTeam(random);
    const RivalTeam& team = rivalTeams[rival];
    state.rivalPoints[rival] -= 1;
    console.print(team.newsFullName);
    console.printLine(" on jäänyt jälkeen. Heidän pisteensä putoavat !");
    console.print("Hahaa ");
    console.print(team.newsFullName);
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
    const std::size_t rival = drawAnyTeam(random);
    const RivalTeam& team = rivalTeams[rival];
    state.rivalPoints[rival] += 2;
    console.print(team.newsGenitiveName);
    console.printLine(" manageri Ville Korpela on saanut tallin uran nousuun.");
    console.printLine("Voittoputki on nähtävästi aluillaan. Pidä varasi !");
}
