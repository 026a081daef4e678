#include "app/StepLoop.h"
#include "base/Utf8.h"
#include "i18n/Translate.h"
#include "raceday/FanLetter.h"
#include "raceday/RaceRound.h"
#include "support/LanguageScope.h"
#include "support/LayoutCheck.h"
#include "support/ScriptedRandom.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// One race day, from the round to the key that ends it: the draws it takes, in order, and its
// keys, where "y" and "n" stand for the answers of the language being played.
struct RaceDayCase {
    std::string name;
    std::vector<int> draws;
    std::string keys = "  ";
    std::function<void(GameState&)> setUp {};
};

// The first draws of the letter rows: no row of a pool is more than a letter's draw.
const std::vector<int> plainLetter = { 0, 0, 0, 0, 0, 0 };

// Band 1's loss, the first group of rivals, then the slot and what follows it.
std::vector<int> newsDay(std::vector<int> slotAndItem, const std::vector<int>& letter = plainLetter)
{
    std::vector<int> draws = { 0, 0 };
    draws.insert(draws.end(), slotAndItem.begin(), slotAndItem.end());
    draws.insert(draws.end(), letter.begin(), letter.end());
    return draws;
}

// The team strength that puts the race's win chance in a band, with no experience.
constexpr float bandStrength[] = { 20, 100, 400, 1000, 2000 };

std::vector<RaceDayCase> raceDayCases()
{
    std::vector<RaceDayCase> cases = {
        { .name = "no driver", .draws = {}, .setUp = [](GameState& s) { s.drivers = 0; } },
        { .name = "no car", .draws = {}, .setUp = [](GameState& s) { s.cars = 0; } },
        { .name = "sponsor gift", .draws = newsDay({ 0 }) },
        { .name = "protest, longest short name", .draws = newsDay({ 1, 15 }) },
        { .name = "protest, shortest short name", .draws = newsDay({ 1, 1 }) },
        { .name = "protest, an abbreviated name", .draws = newsDay({ 1, 5 }) },
        { .name = "HK's challenge", .draws = newsDay({ 2 }) },
        // The longest names wrap the court case's first line, in both languages.
        { .name = "court case, longest names", .draws = newsDay({ 3, 15, 7, 5, 1 }) },
        { .name = "court case, shortest names", .draws = newsDay({ 3, 1, 1, 1, 5 }) },
        { .name = "court case against the last row", .draws = newsDay({ 3, 0, 0, 20, 0 }) },
        { .name = "falling behind, longest name", .draws = newsDay({ 4, 5 }) },
        { .name = "falling behind, shortest name", .draws = newsDay({ 4, 1 }) },
        { .name = "spectators, one dead", .draws = newsDay({ 5, 0 }) },
        { .name = "spectators, nine dead", .draws = newsDay({ 5, 8 }) },
        { .name = "drunk driver, paid", .draws = newsDay({ 6, 0 }), .keys = " n  " },
        { .name = "drunk driver, case lost", .draws = newsDay({ 6, 1, 0 }), .keys = " y  " },
        { .name = "drunk driver, case won", .draws = newsDay({ 6, 1, 1 }), .keys = " y  " },
        { .name = "newspaper article", .draws = newsDay({ 7 }) },
        { .name = "renaming sponsor, taken", .draws = newsDay({ 8 }), .keys = " y " },
        { .name = "renaming sponsor, refused", .draws = newsDay({ 8 }), .keys = " n " },
        {
            .name = "renaming sponsor, name taken already",
            .draws = { 0, 0, 8, 18 },
            .keys = "  ",
            .setUp = [](GameState& s) { s.teamName = "Pertsan Talli Oy"; },
        },
        { .name = "band, longest name", .draws = newsDay({ 9, 3 }) },
        { .name = "band, shortest name", .draws = newsDay({ 9, 7 }) },
        {
            .name = "sabotage, nobody found",
            .draws = newsDay({ 10, 21 }),
            .keys = "    ",
            .setUp = [](GameState& s) { s.sabotageAgents = 1; },
        },
        {
            .name = "saboteur with the longest name",
            .draws = newsDay({ 10, 5 }),
            .keys = "   ",
            .setUp = [](GameState& s) { s.sabotageAgents = 1; },
        },
        {
            .name = "saboteur with the shortest name",
            .draws = newsDay({ 10, 1 }),
            .keys = "   ",
            .setUp = [](GameState& s) { s.sabotageAgents = 1; },
        },
        {
            .name = "saboteur from the last row",
            .draws = newsDay({ 10, 20 }),
            .keys = "   ",
            .setUp = [](GameState& s) { s.sabotageAgents = 1; },
        },
        { .name = "car breakdown", .draws = newsDay({ 10 }) },
        { .name = "runaway driver", .draws = newsDay({ 11 }) },
        {
            .name = "runaway driver, in debt",
            .draws = newsDay({ 11 }),
            .setUp = [](GameState& s) { s.money = -123456; },
        },
        { .name = "found wallet", .draws = newsDay({ 12 }) },
        { .name = "driver's suicide", .draws = newsDay({ 13 }) },
        { .name = "HK's winning streak", .draws = newsDay({ 14 }) },
        { .name = "winning streak, longest name", .draws = newsDay({ 15, 5 }) },
        { .name = "winning streak, names ending in s", .draws = newsDay({ 15, 0 }) },
        { .name = "winning streak of the last row", .draws = newsDay({ 15, 20 }) },
        { .name = "power cut", .draws = newsDay({ 16 }) },
        { .name = "no news", .draws = { 0, 0, 18 }, .keys = "  " },
    };
    for (int band = 1; band <= 5; ++band)
        for (int roll = 0; roll < raceRollCount(band); ++roll)
            cases.push_back({
                .name = "band " + std::to_string(band) + ", roll " + std::to_string(roll),
                .draws = { roll, 3, 18 },
                .keys = "  ",
                .setUp =
                    [band](GameState& s) {
                        s.experience = 0;
                        s.teamStrength = bandStrength[band - 1];
                    },
            });
    // Twenty letters draw every row of every pool, the six of the second wish pool included.
    const std::vector<std::vector<int>> wishes = { { 0 }, { 1 }, { 2 }, { 3 }, { 4, 0 }, { 4, 1 },
        { 4, 2 }, { 4, 3 }, { 4, 4 }, { 4, 5 }, { 5 }, { 6 }, { 7 }, { 8 }, { 9 }, { 10 } };
    for (int letter = 0; letter < 20; ++letter) {
        std::vector<int> draws = { letter % 10 };
        const std::vector<int>& wish = wishes[static_cast<std::size_t>(letter) % wishes.size()];
        draws.insert(draws.end(), wish.begin(), wish.end());
        draws.insert(draws.end(), { letter % 10, letter % 11, letter, letter % 18 });
        cases.push_back(
            { .name = "fan letter " + std::to_string(letter), .draws = newsDay({ 17 }, draws) });
    }
    return cases;
}

} // namespace

TEST(RaceDay, KeepsItsLayoutInEnglish)
{
    for (const RaceDayCase& c : raceDayCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> differences
            = layoutDifferencesInEnglish([&](Console& console, RecordingBackend& backend) {
                  std::string keys;
                  for (const char key : c.keys)
                      keys += key == 'y' ? trContext("yes key", "k").substr(0, 1)
                          : key == 'n'   ? trContext("no key", "e").substr(0, 1)
                                         : std::string_view(&key, 1);
                  backend.pressKeys(keys);
                  GameState state = newGameState();
                  state.teamName = "Korvalan Talli Oy";
                  state.money = 100000;
                  state.drivers = 2;
                  state.cars = 2;
                  if (c.setUp)
                      c.setUp(state);
                  // What the main menu computes before the answer "2".
                  state.winChance = state.experience + state.teamStrength + 1;
                  ScriptedRandom random;
                  for (const int draw : c.draws)
                      random.add({ draw });
                  for (Step step = Step::RaceRound; step != Step::MainLoopPass;)
                      step = runStep(step, console, state, random);
                  EXPECT_EQ(random.left(), 0u);
              });
        EXPECT_EQ(differences, std::vector<std::string> {});
    }
}

// A letter's parts are drawn over one another's ends: a text longer than its room is covered by
// the next one, in the same colours, and the screens compared above would look alike.
TEST(RaceDay, LetterTextsKeepToTheirRoomInEnglish)
{
    struct Case {
        std::string name;
        std::vector<std::string_view> texts;
        int room; // up to the column before the next text
    };
    const auto pool = [](const auto& texts) {
        return std::vector<std::string_view>(std::begin(texts), std::end(texts));
    };
    const Case cases[] = {
        { "wish label", { "Mää haluisin " }, 12 },
        { "signature label", { "Terveisin:           " }, 10 },
        { "postscript label", { "PS.         " }, 3 },
        { "greetings", pool(fanGreetings), 80 },
        { "wishes", pool(fanWishes), 80 - 13 },
        { "more wishes", pool(fanWishesMore), 80 - 13 },
        { "opinions", pool(fanOpinions), 80 },
        { "chatter", pool(fanChatter), 80 },
        { "signatures", pool(fanSignatures), 80 - 11 },
        { "postscripts", pool(fanPostscripts), 80 - 4 },
    };
    LanguageScope english(Language::English);
    for (const Case& c : cases) {
        for (const std::string_view finnish : c.texts) {
            SCOPED_TRACE(c.name + ": " + std::string(finnish));
            const std::string_view text = tr(finnish);
            // Trailing spaces only blank what the next text then covers.
            const std::size_t end = text.find_last_not_of(' ');
            const std::string_view shown
                = end == std::string_view::npos ? "" : text.substr(0, end + 1);
            EXPECT_LE(static_cast<int>(characterCount(shown)), c.room);
        }
    }
}
