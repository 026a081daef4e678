#include "hall/HallOfFame.h"

#include "GamePlay.h"
#include "PtySession.h"
#include "TestFolder.h"
#include "keptgame/KeptGame.h"

#include <csignal>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// The game copied into a folder of its own with no viewer beside it and none on PATH, so that
// the pictures stay out of the way.
struct HallTest : ::testing::Test {
    HallTest()
    {
        std::filesystem::copy_file(GAME_PATH, game);
        std::filesystem::permissions(game, std::filesystem::perms::owner_all);
    }

    std::unique_ptr<PtySession> start(std::vector<std::string> arguments = {})
    {
        PtySession::Options options;
        options.arguments = std::move(arguments);
        options.environment = folder.environment();
        options.folder = folder.path.string();
        return std::make_unique<PtySession>(game.string(), options);
    }

    std::vector<HallEntry> hall() const
    {
        std::ifstream in(state / "kunniagalleria");
        std::ostringstream text;
        text << in.rdbuf();
        const ReadHall read = readHall(text.str());
        EXPECT_EQ(read.problem, "");
        return read.entries;
    }

    TestFolder folder;
    std::filesystem::path game = folder.path / "bin" / "kurvimestari";
    std::filesystem::path state = folder.path / ".local/state/kurvimestari";
};

std::string today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char date[16];
    std::strftime(date, sizeof date, "%Y-%m-%d", &local);
    return date;
}

// A career in its fourth year, kept when its terminal went away.
GameState career(float money)
{
    GameState game = newGameState();
    game.managerName = "Öljy-Äijä";
    game.teamName = "Talli Cool";
    game.difficulty = 4;
    game.year = 2001;
    game.day = 2;
    game.invoicesReceived = 9;
    game.championships = 2;
    game.bestSeasonPlace = 1;
    game.bestSeasonPoints = 55;
    game.money = money;
    return game;
}

// Its entry, as the game is to make it.
HallEntry entryOf(const GameState& game, Ending ending)
{
    HallEntry entry;
    entry.managerName = game.managerName;
    entry.teamName = game.teamName;
    entry.difficulty = game.difficulty;
    entry.started = { 1, 1998 };
    entry.ended = { 10, 2001 };
    entry.seasons = 3;
    entry.championships = 2;
    entry.bestSeasonPlace = 1;
    entry.bestSeasonPoints = 55;
    entry.money = game.money;
    entry.ending = ending;
    entry.played = today();
    return entry;
}

struct Words {
    std::string yes;
    std::string menuPrompt;
    std::string pressLine;
};

// Takes the kept game on offer and plays it to its end: quits at its menu, or takes the notice
// of dismissal that its debts bring at once. The closing screen ends the program.
testing::AssertionResult playKeptToItsEnd(PtySession& session, const Words& words, Ending ending)
{
    if (!session.waitFor([&] { return !session.rowText(22).empty(); }))
        return failed(session, "credits");
    session.waitUntilQuiet();
    session.type(" ");
    if (!session.waitFor([&] { return !session.rowText(24).empty(); }))
        return failed(session, "offer");
    session.waitUntilQuiet();
    session.type(words.yes);
    if (ending == Ending::Quit) {
        if (!session.waitFor([&] { return session.rowText(23).starts_with(words.menuPrompt); }))
            return failed(session, "main menu");
        session.waitUntilQuiet();
        session.type("q\r");
    } else {
        if (!session.waitForText(words.pressLine))
            return failed(session, "notice of dismissal");
        session.waitUntilQuiet();
        session.type(" ");
    }
    const std::optional<int> status = session.waitForExit();
    if (status != 0)
        return testing::AssertionFailure() << "exit status " << status.value_or(-1);
    return testing::AssertionSuccess();
}

} // namespace

// The same career ended the same way gives the same entry in either language, and a game taken
// up from its kept file enters once, when it ends.
TEST_F(HallTest, AGameQuitOrFiredEntersAsItEndedInEitherLanguage)
{
    // The words' beginnings, which a translator's polish leaves as they are.
    const Words finnish { "k", "Valintani", "-------------PAINA" };
    const Words english { "y", "My choice", "-------------PRESS" };
    struct Case {
        std::string language;
        const Words& words;
        Ending ending;
        float money;
    };
    const Case cases[] = {
        { "fi", finnish, Ending::Quit, 1234567 },
        { "en", english, Ending::Quit, 1234567 },
        { "fi", finnish, Ending::Fired, -600000 },
        { "en", english, Ending::Fired, -600000 },
    };
    std::vector<HallEntry> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language + (c.ending == Ending::Fired ? ", fired" : ", quit"));
        std::filesystem::create_directories(state);
        const GameState kept = career(c.money);
        std::ofstream(state / "peli-1.kept") << keptGameText(kept);
        auto session = start({ "--language", c.language });
        ASSERT_TRUE(playKeptToItsEnd(*session, c.words, c.ending));
        expected.push_back(entryOf(kept, c.ending));
        EXPECT_EQ(hall(), expected);
        EXPECT_FALSE(std::filesystem::exists(state / "peli-1.kept"));
    }
}

TEST_F(HallTest, ANewGameQuitAtItsFirstMenuEntersWithItsSeedAndShows)
{
    auto session = start({ "--seed", "7" });
    ASSERT_TRUE(playToMainMenu(*session, "4"));
    session->type("q\r");
    ASSERT_EQ(session->waitForExit(), 0);
    const std::vector<HallEntry> entries = hall();
    ASSERT_EQ(entries.size(), 1u);
    const HallEntry& entry = entries[0];
    EXPECT_EQ(entry.managerName, "Testaaja");
    EXPECT_EQ(entry.teamName, "Talli Cool");
    EXPECT_EQ(entry.difficulty, 3);
    EXPECT_EQ(entry.ended, (GameWeek { 1, 1998 }));
    EXPECT_EQ(entry.seasons, 0);
    EXPECT_EQ(entry.bestSeasonPlace, 0);
    EXPECT_EQ(entry.money, 1000000);
    EXPECT_EQ(entry.ending, Ending::Quit);
    EXPECT_EQ(entry.seed, 7u);
    EXPECT_EQ(entry.played, today());

    // As the player reads it, in a terminal or not.
    for (const std::string option : { "--scores", "-s" }) {
        SCOPED_TRACE(option);
        session = start({ option });
        ASSERT_EQ(session->waitForExit(), 0);
        const int row = session->findRow("Testaaja");
        ASSERT_NE(row, 0) << failed(*session, "the entry").message();
        EXPECT_EQ(session->rowText(row), "  1. Testaaja Talli Cool           0      0");
        EXPECT_NE(session->rowText(row + 2).find("siemen 7"), std::string::npos)
            << session->rowText(row + 2);
    }
}

// Ctrl-C ends nothing, and a game cut off is kept instead of entered.
TEST_F(HallTest, CtrlCAndACutOffEnterNothing)
{
    auto session = start();
    ASSERT_TRUE(playToMainMenu(*session));
    session->type("\x03");
    EXPECT_EQ(session->waitForExit(), 128 + SIGINT);
    session = start();
    ASSERT_TRUE(playToMainMenu(*session));
    session->closeTerminal();
    EXPECT_EQ(session->waitForExit(), 128 + SIGHUP);
    EXPECT_FALSE(std::filesystem::exists(state / "kunniagalleria"));
}
