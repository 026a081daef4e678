#include "raceday/NewsCommon.h"
#include "raceday/NewsItems.h"

#include <array>

namespace {

constexpr auto bands = std::to_array<std::string_view>({
    "Rapulanta",
    "Joustopäät",
    "Klämydia",
    "Leavi and the Leevings",
    "Taikakone",
    "Nylon Head",
    "Peppu Paranormaali",
    "Jurffit",
    "Kohosekotin",
});

} // namespace

void sponsorGiftNews(Console& console, GameState& state)
{
    console.printLine("Aarne Kuusisto antaa tallinne käyttöön 7000 markkaa !!!");
    console.printLine("Kiittäkää Aarne Kuusistoa !!!!");
    state.money += 7000;
}

void newspaperArticleNews(Console& console, GameState& state)
{
    console.printLine("Helsingin Sanomat kirjoittaa mainettanne lisäävän");
    console.printLine("artikkelin tallistanne. Maineenne ja innostuksenne");
    console.printLine("nousee paljon. Jee !!!");
    state.enthusiasm += 10;
    state.points += 2;
}

void renamingSponsorNews(Console& console, GameState& state)
{
    console.printLine("Pertsan Puoti haluaisi sponsoroida tallianne 100000");
    console.printLine("markalla. Ehtona on vain että tallin nimeksi tulee");
    console.printLine(" 'Pertsan Talli Oy'. Suostutko ? (K/E)");
    if (console.waitYes()) {
        state.teamName = sponsorTeamName;
        state.teamListName = sponsorTeamName;
        state.money += 100000;
    }
}

void bandSponsorNews(Console& console, GameState& state, Random& random)
{
    const std::string_view band = drawFrom(random, bands);
    console.print(band);
    console.printLine(" nimeltään oleva bändi sponsoroi teidän tallianne");
    console.print("500000 markalla. Kiitos ");
    console.print(band);
    console.printLine("!");
    state.money += 500000;
    state.points += 1;
    state.enthusiasm += 5;
}

void foundWalletNews(Console& console, GameState& state)
{
    console.printLine("Sulla käy säkä. Joku ajajista löytää vapaa-ajallaan");
    console.printLine("lompsan, jossa ei ole osoitteita. Siinä on 4340 markkaa");
    console.printLine("rahaa. Hän tuo sen tallille ja tyhjennätte sen kassaan.");
    state.money += 4340;
}

void powerCutNews(Console& console, GameState& state)
{
    console.printLine("Eräs hulluex-fani nimimerkillä 'Reda RULES!' on saanut");
    console.printLine("jotenkin katkaistua sähköt talliltanne. Puhelin soitossa");
    console.printLine("hän vaati rahaa 15000 ennen kuin palauttaa sähköt.");
    console.printLine("Sinun olisi pitänyt päättää asiasta, mutta säikähtänyt");
    console.printLine("työnantajasi maksaa rahat kassastanne. Onneksi äijä sentään");
    console.printLine("palautti ne sähköt. Innostus tippuu...");
    state.enthusiasm -= 4;
    state.money -= 15000;
}
