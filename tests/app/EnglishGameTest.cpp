// A whole scripted game played twice with the same chance and the same answers, in Finnish and
// in English: the English screens must keep every Finnish screen's layout, and no Finnish word
// of the game's own texts may be left on them.

#include "app/StepLoop.h"
#include "i18n/Catalogue.h"
#include "i18n/Translate.h"
#include "support/LanguageScope.h"
#include "support/LayoutCheck.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace {

// The answers of a player who tries every menu: the same draws in both languages, with the
// keys of the language in force for yes and no.
class Player {
public:
    std::optional<Key> next(bool yearOver)
    {
        if (pending.empty())
            plan(yearOver);
        if (pending.empty())
            return std::nullopt;
        const Key key = pending.front();
        pending.erase(pending.begin());
        return key;
    }

private:
    void line(std::string_view text)
    {
        for (const char c : text)
            pending.push_back(Key::text(static_cast<unsigned char>(c)));
        pending.push_back(Key::enter());
    }

    void plan(bool yearOver)
    {
        if (++answers > 20000)
            return;
        if (yearOver && !quitting) {
            quitting = true;
            line("q");
            return;
        }
        static constexpr std::string_view menu[]
            = { "1", "2", "2", "2", "4", "5", "6", "6", "6", "7", "3", "8", "9", "" };
        const int roll = std::uniform_int_distribution<int>(0, 9)(engine);
        if (roll < 5)
            line(menu[std::uniform_int_distribution<std::size_t>(0, std::size(menu) - 1)(engine)]);
        else if (roll < 7)
            pending.push_back(Key::text(static_cast<unsigned char>(
                (roll == 5 ? trContext("yes key", "k") : trContext("no key", "e")).front())));
        else if (roll < 9)
            pending.push_back(Key::text(U' '));
        else
            line(std::to_string(std::uniform_int_distribution<int>(1, 9)(engine)));
    }

    std::mt19937 engine { 1998 };
    std::vector<Key> pending;
    int answers = 0;
    bool quitting = false;
};

struct PlayedGame {
    std::vector<Screen> shown;
    std::set<Step> steps;
};

PlayedGame play(Language language)
{
    LanguageScope scope(language);
    RecordingBackend backend;
    Console console { backend };
    GameState state;
    ClockRandom random { 25 };
    Player player;
    PlayedGame played;
    backend.pressKeys(" ");
    backend.typeLine("Sanna");
    backend.typeLine("1");
    backend.typeLine("2");
    backend.setKeySource([&] { return player.next(played.steps.contains(Step::YearEnd)); });
    try {
        runGame(console, state, random, Step::NewGame,
            [&](Step ran, Step) { played.steps.insert(ran); });
    } catch (const InputClosed&) {
    }
    played.shown = std::move(backend.shown);
    return played;
}

std::set<std::string> words(std::string_view text)
{
    std::set<std::string> found;
    std::string word;
    for (const char c : std::string(text) + ' ') {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (std::isalpha(byte) || byte >= 0x80) {
            // Upper-case Ä, Ö and Å as lower case: the second byte of their UTF-8.
            const bool upperLatin
                = !word.empty() && word.back() == '\xC3' && byte >= 0x80 && byte <= 0x9E;
            word += static_cast<char>(upperLatin ? byte + 0x20 : std::tolower(byte));
        } else {
            if (word.size() >= 4)
                found.insert(word);
            word.clear();
        }
    }
    return found;
}

} // namespace

TEST(EnglishGame, EveryScreenKeepsItsLayoutAndSpeaksEnglish)
{
    const PlayedGame finnish = play(Language::Finnish);
    const PlayedGame english = play(Language::English);
    for (const Step step : { Step::TeamInfo, Step::RaceRound, Step::NewsEvent, Step::FanLetter,
             Step::RallyMarket, Step::SalesMenu, Step::Standings, Step::WeeklyInvoice,
             Step::YearEnd, Step::ExitScreen })
        EXPECT_TRUE(english.steps.contains(step)) << static_cast<int>(step);
    EXPECT_EQ(finnish.steps, english.steps);

    ASSERT_EQ(finnish.shown.size(), english.shown.size());
    int differing = 0;
    for (std::size_t index = 0; index < english.shown.size() && differing < 10; ++index)
        for (const std::string& difference :
            layoutDifferences(finnish.shown[index], english.shown[index])) {
            ADD_FAILURE() << "screen " << index + 1 << ", " << difference;
            ++differing;
        }

    // The words only the Finnish texts have: on an English screen, each is a text left
    // untranslated. Names stand in both languages' texts, so they are not among them.
    std::set<std::string> finnishWords;
    std::set<std::string> englishWords;
    for (const CatalogueEntry& entry : findCatalogue("en")->entries) {
        const std::size_t context = entry.key.find('\x04');
        finnishWords.merge(
            words(context == std::string_view::npos ? entry.key : entry.key.substr(context + 1)));
        englishWords.merge(words(entry.text));
    }
    for (const std::string& word : englishWords)
        finnishWords.erase(word);
    // The banks' names on the invoice are names, as the game's parody brands are.
    for (const std::string_view name : { "pankki", "maailman", "räkä" })
        finnishWords.erase(std::string(name));
    std::set<std::string> left;
    for (const Screen& screen : english.shown)
        for (int row = 1; row <= screenRows; ++row)
            for (const std::string& word : words(screen.rowText(row)))
                if (finnishWords.contains(word) && left.insert(word).second)
                    ADD_FAILURE() << "Finnish \"" << word << "\" in: " << screen.rowText(row);
}
