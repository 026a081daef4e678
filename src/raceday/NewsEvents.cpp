#include "raceday/NewsEvents.h"

#include "raceday/NewsItems.h"

#include <array>

const std::array<NewsTeam, rivalCount> newsTeamTable = { {
    { 20, "ShitHeads", "ShitHeads", "ShitHeadsin", 3 },
    { 8, "HK", "HK", "HK:n", 2 },
    { 0, "Mäkelän TEAM", "Mäkelän TEAM", "Mäkelän TEAMin", 2 },
    { 1, "Erskilän Talli", "Erskilän Talli", "Erskilän Tallin", 2 },
    { 2, "The Rockkers", "The Rockkers", "The Rockkersin", 2 },
    { 3, "Lättäsen jne.", "Lättäsen Veljesten Talli", "Lättäsen Veljesten Tallin", 2 },
    { 4, "K-Talli", "K-Talli", "K-Tallin", 2 },
    { 5, "QWertylän jne.", "QWertylän Mestarit RY", "QWertylän Mestarit RY:n", 2 },
    { 6, "Masters", "Masters", "Mastersin", 3 },
    { 7, "Power Turbins", "Power Turbins", "Power Turbinsin", 2 },
    { 9, "POWER FORMULA", "POWER FORMULA", "POWER FORMULAn", 2 },
    { 10, "N.A.T.O jne.", "N.A.T.O Special TEAM", "N.A.T.O Special TEAMin", 3 },
    { 11, "Formula 1 Talli", "Formula 1 Talli", "Formula 1 Tallin", 3 },
    { 12, "K. Nummelan TEAM", "K. Nummelan TEAM", "K. Nummelan TEAMim", 2 },
    { 13, "Muskelit Oy", "Muskelit Oy", "Muskelit Oy:n", 3 },
    { 14, "VR:n Special TEAM", "VR:n Special TEAM", "VR:n Special TEAMin", 2 },
    { 15, "Lärvilä jne.", "Lärvilä Masters", "Lärvilä Mastersin", 3 },
    { 16, "Siivilä Team", "Siivilä Team", "Siivilä Teamin", 2 },
    { 17, "Routapuro jne.", "Routapuro Special Team", "Routapuro Special Teamin", 3 },
    { 18, "Munamaakarit Oy", "Munamaakarit Oy", "Munamaakarit Oy:n", 3 },
    { 19, "", "", "Tuurilaakson S.U.X.:n", 0 },
} };

bool readYes(Console& console)
{
    for (;;) {
        const Key key = console.waitKey();
        if (key.is(U'k'))
            return true;
        if (key.is(U'e'))
            return false;
    }
}

namespace {

constexpr std::string_view sponsorTeamName = "Pertsan Talli Oy";

// A race day draws one of 70 news slots. These are the first eighteen, in order: seventeen news
// items, then a fan letter without news; the rest show nothing.
constexpr int newsSlots = 70;
enum class NewsSlot {
    SponsorGift,
    RivalProtest,
    HkChallenge,
    CourtCase,
    RivalFallsBehind,
    SpectatorAccident,
    DrunkDriver,
    NewspaperArticle,
    RenamingSponsor,
    BandSponsor,
    CarTrouble,
    RunawayDriver,
    FoundWallet,
    DriverSuicide,
    HkWinningStreak,
    RivalWinningStreak,
    PowerCut,
    FanLetterOnly,
};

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
    if (readYes(console)) {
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

} // namespace

Step runNewsEvent(Console& console, GameState& state, Random& random)
{
    // The news goes on below the rivals' results, without clearing the screen.
    console.setColour(Colour::Green, Colour::Black);
    const int drawn = randomDraw(random, newsSlots, 0);
    // The slots past the fan letter's show nothing.
    if (drawn > static_cast<int>(NewsSlot::FanLetterOnly))
        return Step::WaitKeyReturn;
    const auto slot = static_cast<NewsSlot>(drawn);

    // The player's team already bears the sponsor's name: the day gets a fresh draw instead.
    if (slot == NewsSlot::RenamingSponsor && state.teamName == sponsorTeamName)
        return Step::NewsEvent;
    // A slot whose condition fails shows nothing; it never falls through to another item.
    const bool needsDriver = slot == NewsSlot::RunawayDriver || slot == NewsSlot::FoundWallet
        || slot == NewsSlot::DriverSuicide || slot == NewsSlot::FanLetterOnly;
    if (needsDriver && state.drivers <= 0)
        return Step::WaitKeyReturn;
    if (slot == NewsSlot::FanLetterOnly)
        return Step::FanLetter;

    console.printLine("UUTISIA:");
    switch (slot) {
    case NewsSlot::SponsorGift:
        sponsorGiftNews(console, state);
        break;
    case NewsSlot::RivalProtest:
        rivalProtestNews(console, state, random);
        break;
    case NewsSlot::HkChallenge:
        hkChallengeNews(console, state);
        break;
    case NewsSlot::CourtCase:
        courtCaseNews(console, state, random);
        break;
    case NewsSlot::RivalFallsBehind:
        rivalFallsBehindNews(console, state, random);
        break;
    case NewsSlot::SpectatorAccident:
        spectatorAccidentNews(console, state, random);
        break;
    case NewsSlot::DrunkDriver:
        drunkDriverNews(console, state, random);
        break;
    case NewsSlot::NewspaperArticle:
        newspaperArticleNews(console, state);
        break;
    case NewsSlot::RenamingSponsor:
        renamingSponsorNews(console, state);
        break;
    case NewsSlot::BandSponsor:
        bandSponsorNews(console, state, random);
        break;
    case NewsSlot::CarTrouble:
        if (state.sabotageAgents != 0)
            sabotageNews(console, state, random);
        else
            carBreakdownNews(console, state);
        break;
    case NewsSlot::RunawayDriver:
        runawayDriverNews(console, state);
        break;
    case NewsSlot::FoundWallet:
        foundWalletNews(console, state);
        break;
    case NewsSlot::DriverSuicide:
        driverSuicideNews(console, state);
        break;
    case NewsSlot::HkWinningStreak:
        hkWinningStreakNews(console, state);
        break;
    case NewsSlot::RivalWinningStreak:
        rivalWinningStreakNews(console, state, random);
        break;
    case NewsSlot::PowerCut:
        powerCutNews(console, state);
        break;
    case NewsSlot::FanLetterOnly:
        break;
    }
    return Step::FanLetter;
}
