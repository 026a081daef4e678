#include "i18n/Translate.h"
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
    console.printLines(tr("Aarne Kuusisto antaa tallinne käyttöön 7000 markkaa !!!\n"
                          "Kiittäkää Aarne Kuusistoa !!!!"));
    state.money += 7000;
}

void newspaperArticleNews(Console& console, GameState& state)
{
    console.printLines(tr("Helsingin Sanomat kirjoittaa mainettanne lisäävän\n"
                          "artikkelin tallistanne. Maineenne ja innostuksenne\n"
                          "nousee paljon. Jee !!!"));
    state.enthusiasm += 10;
    state.points += 2;
}

void renamingSponsorNews(Console& console, GameState& state)
{
    console.printLines(tr("Pertsan Puoti haluaisi sponsoroida tallianne 100000\n"
                          "markalla. Ehtona on vain että tallin nimeksi tulee\n"
                          " 'Pertsan Talli Oy'. Suostutko ? (K/E)"));
    if (console.waitYes()) {
        state.teamName = sponsorTeamName;
        state.money += 100000;
    }
}

void bandSponsorNews(Console& console, GameState& state, Random& random)
{
    const std::string_view band = drawFrom(random, bands);
    console.printLines(tr("{band} nimeltään oleva bändi sponsoroi teidän tallianne\n"
                          "500000 markalla. Kiitos {band}!",
        { { "band", band } }));
    state.money += 500000;
    // The message speaks only of the money; this point and the enthusiasm come on top.
    state.points += 1;
    state.enthusiasm += 5;
}

void foundWalletNews(Console& console, GameState& state)
{
    console.printLines(tr("Sulla käy säkä. Joku ajajista löytää vapaa-ajallaan\n"
                          "lompsan, jossa ei ole osoitteita. Siinä on 4340 markkaa\n"
                          "rahaa. Hän tuo sen tallille ja tyhjennätte sen kassaan."));
    state.money += 4340;
}

void powerCutNews(Console& console, GameState& state)
{
    console.printLines(tr("Eräs hulluex-fani nimimerkillä 'Reda RULES!' on saanut\n"
                          "jotenkin katkaistua sähköt talliltanne. Puhelin soitossa\n"
                          "hän vaati rahaa 15000 ennen kuin palauttaa sähköt.\n"
                          "Sinun olisi pitänyt päättää asiasta, mutta säikähtänyt\n"
                          "työnantajasi maksaa rahat kassastanne. Onneksi äijä sentään\n"
                          "palautti ne sähköt. Innostus tippuu..."));
    state.enthusiasm -= 4;
    // The balance is not checked first, so the sum can deepen a debt: -490000 becomes -505000,
    // which is below the limit where mainLoopPass dismisses the manager.
    state.money -= 15000;
}
