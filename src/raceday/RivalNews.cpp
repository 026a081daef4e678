#include "i18n/Translate.h"
#include "raceday/NewsCommon.h"
#include "raceday/NewsItems.h"

#include <span>

namespace {

// Drawn apart from the team, so any name can turn up with any rival.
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
    // The rows with both names must stay at the front of newsDrawOrder, since only its first
    // namedNewsTeams entries take part.
    return drawFrom(random, std::span(newsDrawOrder).first<namedNewsTeams>());
}

std::size_t drawAnyTeam(Random& random)
{
    // The whole order takes part, so text built on this index should use the genitive name only.
    return drawFrom(random, newsDrawOrder);
}

} // namespace

void rivalProtestNews(Console& console, GameState& state, Random& random)
{
    const std::size_t rival = drawNamedTeam(random);
    const RivalTeam& team = rivalTeams[rival];
    state.rivalPoints[rival] += team.protestGain;
    console.printLines(tr("{team} protestoi teitä vastaan ja se menee läpi.\n"
                          "Rahapussinne kevenee 10000 markalla. Joo....",
        { { "team", trContext("team", team.newsShortName) } }));
    state.money -= 10000;
    state.enthusiasm -= 5;
    state.points -= 3;
}

void hkChallengeNews(Console& console, GameState& state)
{
    console.printLines(tr("HK:n Tallin manageri Pentti Harjula asettaa haasteen teitä\n"
                          "vastaan. Mutta protesti kääntyykin heidän itsensä päin ja\n"
                          "HK:n Tallin huumerikos selviää. HK:lta vähenee pisteet."));
    // No draw here: the message names this team in its own words, so the index is fixed to match.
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

    // TRANSLATORS: {sued} is the sued team's name in the genitive, as in "HK:n"; in English the
    // possessive, "HK's".
    console.printLines(tr("{suing} manageri {suingManager} on haastanut {sued} oikeuteen\n"
                          "rahapetoksesta. {sued} manageri {suedManager} on huijannut\n"
                          "pankkia katalasti. {sued} pisteet kevenevät 2 asteella.",
        { { "suing", trContext("team", suing.newsShortName) }, { "suingManager", suingManager },
            { "sued", tr(sued.newsGenitiveName) }, { "suedManager", suedManager } }));
}

void rivalFallsBehindNews(Console& console, GameState& state, Random& random)
{
    const std::size_t rival = drawNamedTeam(random);
    const RivalTeam& team = rivalTeams[rival];
    state.rivalPoints[rival] -= 1;
    console.printLines(tr("{team} on jäänyt jälkeen. Heidän pisteensä putoavat !\n"
                          "Hahaa {team}!!!",
        { { "team", trContext("team", team.newsFullName) } }));
}

void hkWinningStreakNews(Console& console, GameState& state)
{
    console.printLines(
        tr("HK:n manageri Taisto Remes on saanut ikihuonon tiimin käsittämättömään\n"
           "vireeseen. HK:n tiimille tulee lisäpisteitä ja he ovat entistä innostuneempia\n"
           "ajamaan. Heillä taitaa tulla voittoputki nyt..."));
    // The message promises extra points without a figure, so this amount can change alone.
    state.rivalPoints[hkRival] += 3;
}

void rivalWinningStreakNews(Console& console, GameState& state, Random& random)
{
    const std::size_t rival = drawAnyTeam(random);
    const RivalTeam& team = rivalTeams[rival];
    state.rivalPoints[rival] += 2;
    // TRANSLATORS: {team} is the team's name in the genitive, as in "HK:n"; in English the
    // possessive, "HK's".
    console.printLines(tr("{team} manageri Ville Korpela on saanut tallin uran nousuun.\n"
                          "Voittoputki on nähtävästi aluillaan. Pidä varasi !",
        { { "team", tr(team.newsGenitiveName) } }));
}
