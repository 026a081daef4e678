#include "raceday/NewsEvents.h"

#include "i18n/Translate.h"
#include "raceday/NewsItems.h"

namespace {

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

    console.printLine(tr("UUTISIA:"));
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
