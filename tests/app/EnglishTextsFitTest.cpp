#include "base/Utf8.h"
#include "console/NumberFormat.h"
#include "game/RivalTeams.h"
#include "i18n/Catalogue.h"
#include "i18n/Translate.h"
#include "support/LanguageScope.h"

#include <cfloat>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using Values = std::vector<std::string>;

// A rival's name from one of its spellings, as the screens write it in the language in force.
std::string englishName(std::string_view spelling)
{
    std::string name(trContext("team", spelling));
    while (name.ends_with(' '))
        name.pop_back();
    return name;
}

Values rivals()
{
    std::set<std::string> names;
    for (const RivalTeam& team : rivalTeams)
        for (const std::string_view spelling :
            { team.menuName, team.rankingName, team.standingsName, team.managerChangeName,
                team.newsShortName, team.newsFullName })
            if (!spelling.empty())
                names.insert(englishName(spelling));
    return { names.begin(), names.end() };
}

Values possessives()
{
    Values names;
    for (const RivalTeam& team : rivalTeams)
        names.emplace_back(tr(team.newsGenitiveName));
    return names;
}

// The teams a new game offers, and the one a sponsor renames the player's team to.
const Values playerTeams { "Ltalli", "Korvalan Talli Oy", "Kossulan POWER", "Talli Cool",
    "Pertsan Talli Oy" };

Values everyTeam()
{
    Values teams = rivals();
    teams.insert(teams.end(), playerTeams.begin(), playerTeams.end());
    return teams;
}

// A manager's name of the full 20 characters the prompt takes.
const Values managers { "Maximilian Kurvinen-" };

// The widest number the number format writes: a kept game may hold any whole float, and money
// any float at all.
const Values numbers { formatNumber(-FLT_MAX), formatNumber(-1234567.0f) };

struct Case {
    std::string_view finnishStart; // the beginning of the Finnish text, enough to tell it
    int room; // the columns each of its lines has
    std::map<std::string_view, Values> values;
};

// Every way to fill the placeholders with the values given, one value each.
void eachFilling(const std::map<std::string_view, Values>& values,
    const std::function<void(const std::vector<TextArgument>&)>& use)
{
    std::vector<TextArgument> arguments;
    const std::function<void(std::map<std::string_view, Values>::const_iterator)> next
        = [&](auto place) {
              if (place == values.end()) {
                  use(arguments);
                  return;
              }
              for (const std::string& value : place->second) {
                  arguments.emplace_back(place->first, value);
                  next(std::next(place));
                  arguments.pop_back();
              }
          };
    next(values.begin());
}

std::string filled(std::string_view text, const std::vector<TextArgument>& arguments)
{
    std::string result(text);
    for (const auto& [name, value] : arguments) {
        const std::string placeholder = "{" + std::string(name) + "}";
        for (std::size_t at = result.find(placeholder); at != std::string::npos;
             at = result.find(placeholder, at + value.size()))
            result.replace(at, placeholder.size(), value);
    }
    return result;
}

} // namespace

// In English a team is called by its standings' name wherever it stands, and its possessive is
// that name with 's (or ' after a plural s).
TEST(EnglishTexts, EveryTeamHasOneName)
{
    LanguageScope english(Language::English);
    for (const RivalTeam& team : rivalTeams) {
        const std::string name = englishName(team.standingsName);
        SCOPED_TRACE(name);
        for (const std::string_view spelling : { team.menuName, team.rankingName,
                 team.managerChangeName, team.newsShortName, team.newsFullName }) {
            if (!spelling.empty()) {
                EXPECT_EQ(englishName(spelling), name) << spelling;
            }
        }
        EXPECT_EQ(tr(team.newsGenitiveName), name + (name.ends_with('s') ? "'" : "'s"));
    }
}

// Every English text with a name or a number inside fits its room with each value it can take:
// every team, the longest manager's name, the widest number. Where it does not, its end runs
// past the screen's edge or into the next field, and is lost.
TEST(EnglishTexts, FitTheirRoomForEveryValue)
{
    LanguageScope english(Language::English);
    const Values rival = rivals();
    const Values possessive = possessives();
    const Values anyTeam = everyTeam();
    const Values days { formatNumber(menuDaysPerWeek + 1) };
    const Values invoices { formatNumber(invoicesPerYear) };
    const Values dead { formatNumber(9) };
    const Case cases[] = {
        // The main menu: the team's and the manager's rows meet the preview at column 40.
        { " Tallin nimi: {team}", 39, { { "team", playerTeams } } },
        { " Sinun nimesi: {manager}", 39, { { "manager", managers } } },
        { " Päivä / Vuosi:   {day}/{year}", 79, { { "day", days }, { "year", numbers } } },
        // The team's details.
        { "  TALLIN NIMI....... {team}", 79, { { "team", playerTeams } } },
        { "  MANAGERIN NIMI.... {manager}", 79, { { "manager", managers } } },
        { "  MAHDOL. VOITTOON..{chance}%", 79, { { "chance", numbers } } },
        // A new game, and a kept one offered over the credits.
        { " Valitse, herra {manager}", 79, { { "manager", managers } } },
        { "Hyvää uutta vuotta vuodelle 98", 79,
            { { "team", playerTeams }, { "manager", managers } } },
        { " Kesken jäänyt peli: {manager}", 79,
            { { "manager", managers }, { "team", playerTeams }, { "day", days },
                { "year", numbers } } },
        // The weekly invoice: its heading is followed by 34 blanks, the drivers' row by 8, the
        // cars' row by 19; the sum stands from column 12.
        { "       {team} LASKU NRO.{number}", 80 - 34,
            { { "team", playerTeams }, { "number", invoices } } },
        { "  Kaikki sinun{drivers} kuski(asi)", 80 - 8, { { "drivers", numbers } } },
        { " {cars} rallikaara(t)", 80 - 19, { { "cars", numbers } } },
        { "{amount}+ pankin maksu", 80 - 12, { { "amount", numbers } } },
        // The notice of dismissal.
        { " Päivä/Vuosi:{day}/{year}  Lähettäjä", 79, { { "day", days }, { "year", numbers } } },
        { " Vastaanottaja: {manager}", 79, { { "manager", managers } } },
        // The year's end and the December paper.
        { "   VUOSI{year}ON VIERÄHTÄNYT", 79, { { "year", numbers } } },
        { " Tallisi nimi on {team}", 79, { { "team", playerTeams }, { "manager", managers } } },
        { "  VUODEN{year}PARHAIMMAT", 79, { { "year", numbers } } },
        { "        Ja Suomen mestari talli", 79, { { "team", anyTeam }, { "points", numbers } } },
        { "       Hopealle tulee huima", 79, { { "team", anyTeam }, { "points", numbers } } },
        { "       Ja pronssille läähätti", 79, { { "team", anyTeam }, { "points", numbers } } },
        { "       Ja tämän vuoden huonoin", 79, { { "team", anyTeam }, { "points", numbers } } },
        { " RALLI SANOMAT - Joulukuu{year}", 79, { { "year", numbers } } },
        { "Nyt on taas Suomen Mestaruus", 79, { { "year", numbers } } },
        { "{team} nettoaa mestaruudestaan", 79, { { "team", anyTeam } } },
        { "{team} nettoaa 2.", 79, { { "team", anyTeam } } },
        { "{team} nettoaa 3.", 79, { { "team", anyTeam } } },
        { "{team} sai vuoden huonoimman", 79, { { "team", anyTeam } } },
        { "{team} saa uuden, rikkaamman", 79, { { "team", anyTeam } } },
        { "{team} menettää paljon", 79, { { "team", anyTeam } } },
        { "{team} on tyytyväinen", 79, { { "team", anyTeam } } },
        { "{team} palkkaa ensi vuodeksi", 79, { { "team", anyTeam } } },
        { "{team} toivoo itselleen", 79, { { "team", anyTeam } } },
        { "{team} ilkkuu alemmille", 79, { { "team", anyTeam } } },
        { "{team} hankkii uuden managerin", 79, { { "team", rival } } },
        // The race day: the round, the opponent, the chance, and the news.
        { "        KILPAILU KIERROS NRO.{round}", 79, { { "round", numbers } } },
        { "  {team} vastaan: ", 79, { { "team", rival } } },
        { "  PAINA. NÄET TULOKSET", 79, { { "chance", numbers } } },
        { "{band} nimeltään oleva bändi", 79,
            { { "band", { "Leavi and the Leevings", "Peppu Paranormaali" } } } },
        { "Yksi kuskisi ajoi kaarteessa", 79,
            { { "dead", dead }, { "compensation", { "9000" } } } },
        { "Kytät ilmoittavat sinulle", 79, { { "driver", { "Kalevi Ruotsala" } } } },
        { "Eräs tallisi ajajista on napannut", 79,
            { { "before", numbers }, { "left", numbers }, { "drivers", numbers } } },
        { "{team} protestoi teitä vastaan", 79, { { "team", rival } } },
        { "{suing} manageri {suingManager}", 79,
            { { "suing", rival }, { "suingManager", { "Olavi Vesterinen" } },
                { "sued", possessive }, { "suedManager", { "Mauno Kiiskinen" } } } },
        { "{team} on jäänyt jälkeen", 79, { { "team", rival } } },
        { "{team} manageri Ville Korpela", 79, { { "team", possessive } } },
        { "Jess ! {team} pojat", 79, { { "team", possessive } } },
        // The rally market's thanks.
        { " Olepa hyvä, {manager}", 79, { { "manager", managers } } },
        { " Hyvä {manager}, tämä tuo", 79, { { "manager", managers } } },
    };
    const Catalogue* catalogue = findCatalogue("en");
    ASSERT_NE(catalogue, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.finnishStart);
        std::vector<const CatalogueEntry*> found;
        for (const CatalogueEntry& entry : catalogue->entries)
            if (entry.key.starts_with(c.finnishStart))
                found.push_back(&entry);
        ASSERT_EQ(found.size(), 1u) << "the beginning names no one text";
        for (const std::string_view form : formsOf(found.front()->text))
            eachFilling(c.values, [&](const std::vector<TextArgument>& arguments) {
                const std::string text = filled(form, arguments);
                for (std::size_t start = 0; start <= text.size();) {
                    const std::size_t end = std::min(text.find('\n', start), text.size());
                    const std::string line = text.substr(start, end - start);
                    EXPECT_LE(characterCount(line), c.room) << line;
                    start = end + 1;
                }
            });
    }
}
