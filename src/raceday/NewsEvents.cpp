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

// Whether the slot tells of one of the player's drivers, and so shows nothing without one.
bool needsDriver(NewsSlot slot)
{
    return slot == NewsSlot::RunawayDriver || slot == NewsSlot::FoundWallet
        || slot == NewsSlot::DriverSuicide || slot == NewsSlot::FanLetterOnly;
}

// Shows the slot's news item below the news heading.
void showNewsItem(NewsSlot slot, Console& console, GameState& state, Random& random)
{
    // One line per slot, so that the items read as a table.
    // clang-format off
    switch (slot) {
    case NewsSlot::SponsorGift: return sponsorGiftNews(console, state);
    case NewsSlot::RivalProtest: return rivalProtestNews(console, state, random);
    case NewsSlot::HkChallenge: return hkChallengeNews(console, state);
    case NewsSlot::CourtCase: return courtCaseNews(console, state, random);
    case NewsSlot::RivalFallsBehind: return rivalFallsBehindNews(console, state, random);
    case NewsSlot::SpectatorAccident: return spectatorAccidentNews(console, state, random);
    case NewsSlot::DrunkDriver: return drunkDriverNews(console, state, random);
    case NewsSlot::NewspaperArticle: return newspaperArticleNews(console, state);
    case NewsSlot::RenamingSponsor: return renamingSponsorNews(console, state);
    case NewsSlot::BandSponsor: return bandSponsorNews(console, state, random);
    // Sabotage agents at work make the car trouble theirs.
    case NewsSlot::CarTrouble: return state.sabotageAgents != 0
        ? sabotageNews(console, state, random) : carBreakdownNews(console, state);
    case NewsSlot::RunawayDriver: return runawayDriverNews(console, state);
    case NewsSlot::FoundWallet: return foundWalletNews(console, state);
    case NewsSlot::DriverSuicide: return driverSuicideNews(console, state);
    case NewsSlot::HkWinningStreak: return hkWinningStreakNews(console, state);
    case NewsSlot::RivalWinningStreak: return rivalWinningStreakNews(console, state, random);
    case NewsSlot::PowerCut: return powerCutNews(console, state);
    case NewsSlot::FanLetterOnly: return;
    }
    // clang-format on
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
    if (needsDriver(slot) && state.drivers <= 0)
        return Step::WaitKeyReturn;
    if (slot == NewsSlot::FanLetterOnly)
        return Step::FanLetter;

    console.printLine(tr("UUTISIA:"));
    showNewsItem(slot, console, state, random);
    return Step::FanLetter;
}
