// Whole games played with random keys: whatever is typed, the game must keep its state sound,
// never stall or eat input for ever, and end cleanly when it quits or the keys stop.
//
// A failing seed is named in the failure, with the line that replays it alone:
//   KURVIMESTARI_MONKEY_SEEDS=<seed>-<seed> KURVIMESTARI_MONKEY_STEPS=<steps>
//   build-test/bin/kurvimestari_tests --gtest_filter='Monkey.*'
// KURVIMESTARI_MONKEY_SEEDS takes a count (seeds 1 to N), a range "A-B" or a list "A,B,C".
// Both the keys and the game's chance come from the seed, so a seed plays the same game on
// every run.

#include "app/StepLoop.h"
#include "support/GameInvariants.h"
#include "support/GuardedBackend.h"

#include <array>
#include <cstdlib>
#include <deque>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t defaultSeeds = 24;
constexpr long defaultSteps = 5000;
// A game that takes no key for this many steps in a row has stalled.
constexpr int stepsWithoutKeyLimit = 1000;

std::string stepName(Step step)
{
    switch (step) {
    case Step::NewGame:
        return "NewGame";
    case Step::KeptGameOffer:
        return "KeptGameOffer";
    case Step::NewManager:
        return "NewManager";
    case Step::MainLoopPass:
        return "MainLoopPass";
    case Step::WaitKeyReturn:
        return "WaitKeyReturn";
    case Step::TeamInfo:
        return "TeamInfo";
    case Step::WeeklyInvoice:
        return "WeeklyInvoice";
    case Step::YearEnd:
        return "YearEnd";
    case Step::Dismissal:
        return "Dismissal";
    case Step::ExitScreen:
        return "ExitScreen";
    case Step::RaceRound:
        return "RaceRound";
    case Step::RivalResults:
        return "RivalResults";
    case Step::NewsEvent:
        return "NewsEvent";
    case Step::FanLetter:
        return "FanLetter";
    case Step::RallyMarket:
        return "RallyMarket";
    case Step::SalesMenu:
        return "SalesMenu";
    case Step::Standings:
        return "Standings";
    case Step::Quit:
        return "Quit";
    }
    return "?";
}

std::string keyName(const Key& key)
{
    switch (key.kind) {
    case Key::Kind::Enter:
        return "⏎";
    case Key::Kind::Backspace:
        return "⌫";
    case Key::Kind::Other:
        return "<other>";
    case Key::Kind::Character:
        break;
    }
    if (isShowable(key.character)) {
        std::string text;
        appendUtf8(text, key.character);
        return text;
    }
    std::ostringstream out;
    out << "<U+" << std::hex << std::uppercase << static_cast<unsigned>(key.character) << ">";
    return out.str();
}

// Random keys, mostly in the shape of answers the screens know, so that games go deep: menu
// numbers, cheat words and k/e, but also long lines, commas, letters from outside ASCII,
// characters the console must refuse, special keys and Backspace. "q" is kept rare. Every fifth
// seed plays idle, never racing, shopping or cheating, so that dismissals come too.
class MonkeyKeys {
public:
    explicit MonkeyKeys(std::uint64_t seed)
        : engine(seed * 0x9E3779B97F4A7C15u + 1)
        , idle(seed % 5 == 0)
    {
    }

    // What the player types in one go: a key, or a line and its Enter.
    std::vector<Key> nextAnswer()
    {
        pending.clear();
        plan();
        return pending;
    }

private:
    int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(engine); }

    void line(std::u32string_view text)
    {
        for (char32_t c : text)
            pending.push_back(Key::text(c));
        pending.push_back(Key::enter());
    }

    void plan()
    {
        static constexpr std::u32string_view answers[]
            = { U"1", U"2", U"2", U"2", U"4", U"5", U"6", U"6", U"7", U"3", U"8", U"9", U"0" };
        static constexpr std::u32string_view cheats[] = { U"kala", U"tuuli", U"sauna", U"lumi" };
        static constexpr std::u32string_view odd[]
            = { U"Q", U"KALA", U" 6", U"6 ", U"1,2", U",", U"äöå", U"ÄÖÅ", U"Möttönen", U"ñ€ß",
                  U"Ωмир", U"-1", U"1e9", U"99999999999999999999", U"٣" };
        static constexpr char32_t refused[] = { 0x00, 0x01, 0x07, 0x09, 0x1B, 0x7F, 0x85, 0xAD,
            0x301, 0x483, 0xD800, 0xFFFD, 0xFEFF, 0x200B, 0x1F600, 0x10FFFF, 0x110000 };
        const int roll = pick(1000);
        if (roll == 999 && pick(20) == 0) {
            line(U"q");
            return;
        }
        if (idle && (roll < 300 || (roll >= 640 && roll < 680))) {
            // A player who only trains, looks and pays goes broke in time and is dismissed.
            line(std::array { U"6", U"6", U"6", U"1", U"7", U"3" }[pick(6)]);
        } else if (roll < 300) {
            line(answers[pick(std::size(answers))]);
        } else if (roll < 420) {
            pending.push_back(Key::enter()); // the empty answer, also leaves the menus
        } else if (roll < 560) {
            pending.push_back(Key::text(pick(2) ? U'k' : U'e'));
        } else if (roll < 640) {
            pending.push_back(Key::text(U" aKE5"[pick(5)]));
        } else if (roll < 680) {
            line(cheats[pick(std::size(cheats))]);
        } else if (roll < 740) {
            line(odd[pick(std::size(odd))]);
        } else if (roll < 790) {
            pending.push_back(Key::text(refused[pick(std::size(refused))]));
        } else if (roll < 850) {
            pending.push_back(Key::other());
        } else if (roll < 900) {
            for (int n = pick(4) + 1; n > 0; --n)
                pending.push_back(Key::backspace());
        } else if (roll < 960) {
            // A name-like line typed with mistakes and corrections.
            static constexpr std::u32string_view letters
                = U"abcdefghijklmnopqrstuvwxyzäöå ÅÄÖ0123456789.-!";
            std::u32string text;
            for (int n = pick(30) + 1; n > 0; --n)
                text += letters[static_cast<std::size_t>(pick(static_cast<int>(letters.size())))];
            line(text);
            if (pick(2))
                pending.insert(pending.end() - 1, pick(3) + 1, Key::backspace());
        } else if (roll < 975) {
            // A long line, far past the room left on the screen, sometimes with a comma.
            std::u32string text(static_cast<std::size_t>(pick(pick(10) ? 200 : 3000)) + 81, U'x');
            if (pick(3) == 0)
                text[text.size() / 2] = U',';
            line(text);
        } else {
            pending.push_back(Key::text(static_cast<char32_t>(pick(0x500))));
        }
    }

    std::mt19937_64 engine;
    bool idle;
    std::vector<Key> pending;
};

struct Failure {
    std::string what;
};

enum class Ending { Quit, InputClosed };

struct Game {
    explicit Game(std::uint64_t seed, long stepLimit)
        : keys(seed)
        , random(seed)
        , limit(stepLimit)
    {
        backend.setAnswerSource([this]() -> std::vector<Key> {
            // Past the step limit the player stops typing, which ends the game at its next wait.
            if (steps >= limit)
                return {};
            std::vector<Key> answer = keys.nextAnswer();
            recent.insert(recent.end(), answer.begin(), answer.end());
            while (recent.size() > 40)
                recent.pop_front();
            return answer;
        });
    }

    Ending play()
    {
        long keysBefore = 0;
        int stepsWithoutKey = 0;
        int presentsChecked = 0;
        Step lastRan = Step::NewGame;
        const auto afterStep = [&](Step ran, Step next) {
            ++steps;
            lastRan = ran;
            yearEnds += ran == Step::YearEnd;
            dismissed = dismissed || ran == Step::Dismissal;
            std::string broken = brokenInvariant(state);
            // Only a presented screen is seen, and checking every cell at every step is slow.
            if (broken.empty() && backend.presentCount() != presentsChecked) {
                presentsChecked = backend.presentCount();
                broken = brokenInvariant(console.screen());
            }
            if (!broken.empty())
                throw Failure { "after step " + std::to_string(steps) + " (" + stepName(ran)
                    + " -> " + stepName(next) + "): " + broken };
            stepsWithoutKey = backend.keysTaken() == keysBefore ? stepsWithoutKey + 1 : 0;
            keysBefore = backend.keysTaken();
            if (stepsWithoutKey > stepsWithoutKeyLimit)
                throw Failure { std::to_string(stepsWithoutKeyLimit)
                    + " steps in a row took no key, the last " + stepName(ran) };
            backend.startStep();
        };
        try {
            runGame(console, state, random, Step::NewGame, afterStep);
        } catch (const InputClosed&) {
            if (steps < limit)
                throw Failure { "the input closed at step " + std::to_string(steps)
                    + ", before the player stopped typing" };
            return Ending::InputClosed;
        } catch (const GuardedBackend::Stuck& stuck) {
            throw Failure { "at step " + std::to_string(steps + 1) + ": " + stuck.what() };
        } catch (const std::exception& error) {
            throw Failure { "at step " + std::to_string(steps + 1) + ": exception "
                + error.what() };
        }
        // A game ends only through the exit screen, after quitting or the dismissal.
        if (lastRan != Step::ExitScreen)
            throw Failure { "the game ended after " + stepName(lastRan) };
        return Ending::Quit;
    }

    std::string context() const
    {
        std::string text = "last keys:";
        for (const Key& key : recent)
            text += " " + keyName(key);
        text += "\nscreen at the last wait:\n";
        for (int row = 1; row <= screenRows; ++row)
            text += "|" + backend.screen().rowText(row) + "\n";
        return text;
    }

    GuardedBackend backend;
    Console console { backend };
    GameState state;
    MonkeyKeys keys;
    ClockRandom random;
    long limit;
    long steps = 0;
    int yearEnds = 0;
    bool dismissed = false;
    std::deque<Key> recent;
};

// The seeds a KURVIMESTARI_MONKEY_SEEDS setting names.
std::vector<std::uint64_t> seedsFrom(const std::string& setting)
{
    std::vector<std::uint64_t> seeds;
    if (setting.find(',') != std::string::npos) {
        std::istringstream in(setting);
        for (std::string item; std::getline(in, item, ',');)
            seeds.push_back(std::stoull(item));
    } else if (const auto dash = setting.find('-'); dash != std::string::npos) {
        for (std::uint64_t s = std::stoull(setting.substr(0, dash)),
                           last = std::stoull(setting.substr(dash + 1));
             s <= last; ++s)
            seeds.push_back(s);
    } else {
        const std::uint64_t count = setting.empty() ? defaultSeeds : std::stoull(setting);
        for (std::uint64_t s = 1; s <= count; ++s)
            seeds.push_back(s);
    }
    return seeds;
}

// The setting that plays one seed alone; a bare number would be a count of seeds.
std::string replaySeeds(std::uint64_t seed)
{
    return std::to_string(seed) + "-" + std::to_string(seed);
}

std::vector<std::uint64_t> seedsToPlay()
{
    const char* text = std::getenv("KURVIMESTARI_MONKEY_SEEDS");
    return seedsFrom(text ? text : "");
}

long stepsPerSeed()
{
    const char* text = std::getenv("KURVIMESTARI_MONKEY_STEPS");
    return text ? std::stol(text) : defaultSteps;
}

} // namespace

TEST(Monkey, RandomKeysNeverBreakTheGame)
{
    const long steps = stepsPerSeed();
    int quits = 0;
    int dismissals = 0;
    int ranOut = 0;
    int yearEnds = 0;
    long stepsPlayed = 0;
    for (const std::uint64_t seed : seedsToPlay()) {
        Game game { seed, steps };
        try {
            (game.play() == Ending::Quit ? game.dismissed ? dismissals : quits : ranOut) += 1;
        } catch (const Failure& failure) {
            ADD_FAILURE() << "seed " << seed << ", " << steps << " steps: " << failure.what
                          << "\nreplay: KURVIMESTARI_MONKEY_SEEDS=" << replaySeeds(seed)
                          << " KURVIMESTARI_MONKEY_STEPS=" << steps
                          << " kurvimestari_tests --gtest_filter='Monkey.*'\n"
                          << game.context();
        }
        stepsPlayed += game.steps;
        yearEnds += game.yearEnds;
    }
    std::cout << "games: " << quits << " quit, " << dismissals << " dismissed, " << ranOut
              << " ran for " << steps << " steps; " << stepsPlayed << " steps and " << yearEnds
              << " year ends in all\n";
}

TEST(Monkey, TheReplayLinePlaysTheFailingSeedAlone)
{
    for (const std::uint64_t seed : { 1u, 24u, 90252u }) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(seedsFrom(replaySeeds(seed)), std::vector<std::uint64_t> { seed });
    }
}
