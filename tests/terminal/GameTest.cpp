#include "GamePlay.h"
#include "PtySession.h"
#include "TestFolder.h"

#include <csignal>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// The game copied into a folder of its own with no viewer beside it and none on PATH, so that
// the pictures stay out of the way.
struct GameTest : ::testing::Test {
    GameTest()
    {
        std::filesystem::copy_file(GAME_PATH, game);
        std::filesystem::permissions(game, std::filesystem::perms::owner_all);
    }

    std::unique_ptr<PtySession> start(
        const std::string& term = "xterm-256color", std::vector<std::string> arguments = {})
    {
        PtySession::Options options;
        options.arguments = std::move(arguments);
        options.environment = folder.environment(term);
        options.folder = folder.path.string();
        return std::make_unique<PtySession>(game.string(), options);
    }

    TestFolder folder;
    std::filesystem::path game = folder.path / "bin" / "kurvimestari";
};

int indexOf(const VTermColor& colour)
{
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

std::string dayLine(int day)
{
    return " Päivä / Vuosi:    " + std::to_string(day) + " / 1998";
}

} // namespace

TEST_F(GameTest, NewGameAsksAgainAndLeadsToTheMainMenu)
{
    auto session = start();
    ASSERT_TRUE(session->waitFor([&] { return !session->rowText(22).empty(); }));
    session->waitUntilQuiet();
    session->type(" ");
    ASSERT_TRUE(session->waitForText("Annappa nimi (max. 20 merkkiä)"));
    session->type("\r"); // an empty name is asked for again, over the credits
    session->waitUntilQuiet();
    EXPECT_FALSE(session->rowText(22).empty());
    const VTermPos cursor = session->cursor();
    EXPECT_EQ(
        session->text(cursor.row + 1, cursor.col + 1 - 31, 31), "Annappa nimi (max. 20 merkkiä) ");
    session->type("Testaaja\r");

    ASSERT_TRUE(session->waitForText("VALINTASI:"));
    EXPECT_EQ(session->rowText(2), "Mitäs tallia haluaisit manageroida ???");
    session->type("5"); // not a team: the screen is drawn again
    ASSERT_TRUE(session->waitForText("VALINTASI: 5"));
    session->type("\r");
    ASSERT_TRUE(session->waitFor([&] { return session->findRow("VALINTASI: 5") == 0; }));
    ASSERT_TRUE(session->waitForText("VALINTASI:"));
    session->type("2\r");
    ASSERT_TRUE(session->waitForText("Korvalan Talli Oy !"));

    ASSERT_TRUE(session->waitForRow(15, "?"));
    session->type("kolme"); // not a level: asked again on the same row, blanked
    ASSERT_TRUE(session->waitForRow(15, "? kolme"));
    session->type("\r");
    ASSERT_TRUE(session->waitFor([&] { return session->rowText(15) == "?"; }));
    session->type("3\r");

    ASSERT_TRUE(session->waitForText("RALLI SANOMAT - Tammikuu 1998"));
    EXPECT_TRUE(
        session->waitForText("laitettiin Korvalan Talli Oy. Uudella managerilla, Testaaja, on"));
    EXPECT_EQ(indexOf(session->cell(1, 4).fg), 83); // light green
    session->waitUntilQuiet();
    session->type(" ");

    ASSERT_TRUE(session->waitForRow(23, "Valintani :"));
    session->waitUntilQuiet();
    EXPECT_NE(session->findRow(" Tallin nimi: Korvalan Talli Oy"), 0);
    EXPECT_NE(session->findRow(" Sinun nimesi: Testaaja"), 0);
    EXPECT_NE(session->findRow(dayLine(1)), 0);
    const int quitRow = session->findRow(" Q. LOPETA PELAAMINEN");
    ASSERT_NE(quitRow, 0);
    EXPECT_EQ(indexOf(session->cell(quitRow, 2).fg), 19); // blue
    EXPECT_TRUE(session->cursorVisible());
    EXPECT_EQ(session->cursor().row, 22);
    EXPECT_EQ(session->cursor().col, 12);
}

// Each empty name is asked for again at a drawn place, so the screen after a few of them shows
// whether two runs drew the same.
TEST_F(GameTest, ASeedPlaysTheSameGameAgainAndTheClockDoesNot)
{
    const auto namePrompts = [&](std::vector<std::string> arguments) {
        auto session = start("xterm-256color", std::move(arguments));
        std::string screen;
        if (!session->waitFor([&] { return !session->rowText(22).empty(); }))
            return screen;
        session->waitUntilQuiet();
        session->type(" ");
        for (int prompt = 0; prompt < 4; ++prompt) {
            session->waitForText("Annappa nimi (max. 20 merkkiä)");
            session->waitUntilQuiet();
            session->type("\r");
        }
        session->waitUntilQuiet();
        for (int row = 1; row <= session->rows(); ++row)
            screen += session->rowText(row) + "\n";
        return screen;
    };
    const std::string seeded = namePrompts({ "--seed", "90252" });
    ASSERT_NE(seeded.find("Annappa nimi"), std::string::npos) << seeded;
    EXPECT_EQ(namePrompts({ "--seed", "90252" }), seeded);
    EXPECT_NE(namePrompts({}), namePrompts({}));
}

// The viewer asks the terminal what it draws; an answer that comes after the viewer has ended,
// whole or twice, reaches the game, and is neither a key nor typed text there; so is a report
// in pieces, which no key begins as. (A string in pieces is an answer only where one was asked
// for: PictureTest plays those with the viewer.)
TEST_F(GameTest, ATerminalsLateAnswerIsNoKey)
{
    struct Case {
        const char* name;
        std::vector<std::string> pieces; // each sent on its own
    };
    const Case cases[] = {
        { "the device attributes", { "\x1b[?62;22c" } },
        { "twice", { "\x1b[?62;22c", "\x1b[?62;22c" } },
        { "in pieces", { "\x1b[?6", "2;2", "2c" } },
        { "the graphics and colour answers", { "\x1b_Gi=31;OK\x1b\\", "\x1bP1$r0m\x1b\\" } },
        { "a byte at a time, its Escape first",
            { "\x1b", "[", "?", "6", "2", ";", "2", "2", "c" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto session = start();
        ASSERT_TRUE(session->waitFor([&] { return !session->rowText(22).empty(); }, 10s));
        session->waitUntilQuiet();
        for (const std::string& piece : c.pieces) {
            session->type(piece);
            session->settle(100ms); // as a slow link sends them, far apart for a key's bytes
        }
        session->waitUntilQuiet();
        EXPECT_EQ(session->findRow("Annappa nimi"), 0) << "the answer was taken as a key";
        session->type(" ");
        ASSERT_TRUE(session->waitForText("Annappa nimi (max. 20 merkkiä)"));
        expectNameTypedAsIs(*session);
    }
}

// A report whose Escape came alone, long before the rest, is taken for the Escape key, but the
// rest is typed into no name.
TEST_F(GameTest, TheRestOfAReportWhoseEscapeCameAloneIsNotTyped)
{
    auto session = start();
    ASSERT_TRUE(session->waitFor([&] { return !session->rowText(22).empty(); }, 10s));
    session->waitUntilQuiet();
    session->type(" ");
    ASSERT_TRUE(session->waitForText("Annappa nimi (max. 20 merkkiä)"));
    session->waitUntilQuiet();
    session->type("\x1b");
    session->settle(700ms); // longer than the game waits for the rest of a sequence
    session->type("[?62;22c");
    session->settle(100ms);
    expectNameTypedAsIs(*session);
}

TEST_F(GameTest, MainMenuAnswers)
{
    auto session = start();
    ASSERT_TRUE(playToMainMenu(*session));
    struct Case {
        std::string answer;
        int day;
        std::string money;
    };
    const Case cases[] = {
        { "", 1, "1000000" }, // Enter alone costs no day
        { "6", 2, "1000000" }, // training does
        { "kala", 2, "1100000" }, // a cheat word costs none
        { "Q", 3, "1100000" }, // unknown: a key is waited for, and the day is used up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        session->type(c.answer + "\r");
        if (c.answer == "Q") {
            session->waitUntilQuiet();
            EXPECT_NE(session->findRow(dayLine(2)), 0) << "the menu stays until a key";
            session->type(" ");
        }
        EXPECT_TRUE(session->waitForText(dayLine(c.day)));
        EXPECT_TRUE(session->waitForText(" Rahaa jäljellä: " + c.money));
        ASSERT_TRUE(session->waitForRow(23, "Valintani :"));
        session->waitUntilQuiet();
        EXPECT_EQ(session->rowText(23), "Valintani :");
    }
}

TEST_F(GameTest, QuittingLeavesTheClosingScreenAboveThePrompt)
{
    struct Case {
        std::string term;
        int boxBackground;
    };
    // On eight colours the light green box still reads as green.
    const Case cases[] = { { "xterm-256color", 83 }, { "xterm", 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        auto session = start(c.term);
        ASSERT_TRUE(playToMainMenu(*session));
        session->type("q\r");
        ASSERT_EQ(session->waitForExit(), 0);
        EXPECT_FALSE(session->alternateScreen());
        EXPECT_TRUE(session->cursorVisible());
        EXPECT_TRUE(session->penIsDefault());
        const int titleRow = session->findRow("KURVIMESTARI '98 SW v1.0 THANKS FOR PLAYING !!!");
        ASSERT_NE(titleRow, 0);
        EXPECT_EQ(session->text(titleRow, 17, 12), "KURVIMESTARI");
        EXPECT_EQ(session->text(titleRow - 1, 5, 2), "┌─");
        EXPECT_EQ(indexOf(session->cell(titleRow, 17).bg), c.boxBackground);
        EXPECT_GT(session->cursor().row, titleRow); // the prompt comes below the screen
    }
}

TEST_F(GameTest, AFailingViewerChangesNothing)
{
    // The viewer notes what it was asked to show, draws over the game's screen and fails.
    folder.writeScript("bin/pcxview",
        "#!/bin/sh\necho \"$@\" >>\"" + (folder.path / "viewer.log").string()
            + "\"\nprintf '\\033[?1049h\\033[2J\\033[1;1HSOTKUA'\nexit 1\n");
    auto session = start();
    ASSERT_TRUE(playToMainMenu(*session));
    EXPECT_EQ(session->findRow("SOTKUA"), 0);
    session->type("q\r");
    ASSERT_EQ(session->waitForExit(), 0);
    EXPECT_NE(session->findRow("THANKS FOR PLAYING"), 0);
    EXPECT_EQ(session->findRow("SOTKUA"), 0);

    // The viewer beside the game gets the pictures in the share folder beside the game's.
    std::ifstream log(folder.path / "viewer.log");
    std::vector<std::string> pictures;
    for (std::string line; std::getline(log, line);)
        pictures.push_back(line);
    const std::string share = (folder.path / "bin" / ".." / "share" / "kurvimestari").string();
    EXPECT_EQ(pictures,
        (std::vector<std::string> { share + "/leima.pcx 6", share + "/rutiini.pcx 5",
            share + "/kansi.pcx 1000000", share + "/credits.pcx 1000000" }));
}

TEST_F(GameTest, WaitsAtTheMainMenuWithoutUsingTheProcessor)
{
    auto session = start();
    ASSERT_TRUE(playToMainMenu(*session));
    const long before = session->cpuTicks();
    const long wakeUpsBefore = session->wakeUps();
    session->settle(2500ms);
    EXPECT_LE(session->cpuTicks() - before, idleTicks);
    EXPECT_LE(session->wakeUps() - wakeUpsBefore, 2);
}

TEST_F(GameTest, EndsAtAHangup)
{
    auto session = start();
    ASSERT_TRUE(playToMainMenu(*session));
    const long before = session->cpuTicks();
    session->closeTerminal();
    const std::optional<int> status = session->waitForExit();
    ASSERT_TRUE(status) << "still running after the hangup";
    EXPECT_EQ(*status, 128 + SIGHUP);
    EXPECT_LE(session->finalCpuTicks() - before, idleTicks);
}

TEST_F(GameTest, SignalsEndTheGameWithTheTerminalRestored)
{
    for (const int signal : { SIGINT, SIGTERM }) {
        SCOPED_TRACE(signal);
        auto session = start();
        ASSERT_TRUE(playToMainMenu(*session));
        if (signal == SIGINT)
            session->type("\x03");
        else
            ::kill(session->pid(), signal);
        EXPECT_EQ(session->waitForExit(), 128 + signal);
        const termios left = session->programSideModes();
        EXPECT_TRUE(left.c_lflag & ECHO);
        EXPECT_TRUE(left.c_lflag & ICANON);
        EXPECT_FALSE(session->alternateScreen());
        EXPECT_TRUE(session->cursorVisible());
        EXPECT_TRUE(session->penIsDefault());
    }
}

TEST_F(GameTest, ASmallerTerminalPausesTheGameUntilItGrows)
{
    auto session = start();
    ASSERT_TRUE(playToMainMenu(*session));
    session->resize(24, 80);
    ASSERT_TRUE(session->waitForRow(1, "Ikkuna on liian pieni."));
    session->type("6\r"); // lost: the player cannot see the game
    session->settle();
    session->resize(25, 80);
    ASSERT_TRUE(session->waitForRow(23, "Valintani :"));
    EXPECT_TRUE(session->waitForText(dayLine(1)));
    EXPECT_EQ(session->findRow("Ikkuna on liian pieni."), 0);
    session->type("6\r");
    EXPECT_TRUE(session->waitForText(dayLine(2)));
}

namespace {

// The kept games in the test's home, as the game names them: every file but the hall of fame.
std::vector<std::filesystem::path> keptGames(const TestFolder& folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (const auto& entry :
        std::filesystem::directory_iterator(folder.path / ".local/state/kurvimestari", error))
        if (entry.path().filename() != "kunniagalleria")
            files.push_back(entry.path());
    return files;
}

// The main menu's values as the player reads them, from the money to the team's strength,
// without the rival drawn for the next race.
std::vector<std::string> menuValues(const PtySession& session)
{
    std::vector<std::string> values;
    for (int row = 3; row <= 10; ++row)
        values.push_back(session.text(row, 1, 39));
    return values;
}

// Starts past the credits, checks the offer's first line, takes the kept game with "k" and
// waits at its main menu.
testing::AssertionResult goOn(PtySession& session, const std::string& offer)
{
    if (!session.waitFor([&] { return !session.rowText(22).empty(); }))
        return failed(session, "credits");
    session.waitUntilQuiet();
    session.type(" ");
    if (!session.waitForRow(24, " Jatketaanko siitä mihin jäätiin ? (K/E)"))
        return failed(session, "offer");
    if (session.rowText(23) != offer)
        return failed(session, "offer \"" + offer + "\"");
    session.type("xK"); // only a lower-case k or e answers
    session.settle();
    if (session.findRow("Jatketaanko") == 0)
        return failed(session, "offer after other keys");
    session.type("k");
    if (!session.waitForRow(23, "Valintani :"))
        return failed(session, "main menu of the kept game");
    session.waitUntilQuiet();
    return testing::AssertionSuccess();
}

} // namespace

TEST_F(GameTest, AGameCutOffGoesOnFromTheMenuOfItsDay)
{
    auto session = start();
    ASSERT_TRUE(playToMainMenu(*session));
    session->type("6\r");
    ASSERT_TRUE(session->waitForText(dayLine(2)));
    session->type("kala\r");
    ASSERT_TRUE(session->waitForText(" Rahaa jäljellä: 1100000"));
    ASSERT_TRUE(session->waitForRow(23, "Valintani :"));
    session->waitUntilQuiet();
    std::vector<std::string> menu = menuValues(*session);

    // At a line prompt, a purchase made: the game goes on from before it.
    session->type("5\r");
    ASSERT_TRUE(session->waitForText("Toimintosi?"));
    session->type("2\r");
    session->waitUntilQuiet();
    session->type(" ");
    ASSERT_TRUE(session->waitForText(" RAHAA JÄLELLÄ: 1000000"));
    ASSERT_TRUE(session->waitForText("Toimintosi?"));
    session->waitUntilQuiet();
    session->closeTerminal();
    EXPECT_EQ(session->waitForExit(), 128 + SIGHUP);
    EXPECT_EQ(keptGames(folder).size(), 1u);

    session = start();
    ASSERT_TRUE(goOn(*session, " Kesken jäänyt peli: Testaaja, Korvalan Talli Oy, päivä 2 / 1998"));
    EXPECT_EQ(menuValues(*session), menu);
    EXPECT_EQ(keptGames(folder).size(), 1u) << "gone on with, it stays until kept again";
    // Killed before it could be kept again, the game is still there as it was taken up.
    ::kill(session->pid(), SIGKILL);
    EXPECT_EQ(session->waitForExit(), 128 + SIGKILL);
    session = start();
    ASSERT_TRUE(goOn(*session, " Kesken jäänyt peli: Testaaja, Korvalan Talli Oy, päivä 2 / 1998"));
    EXPECT_EQ(menuValues(*session), menu);

    // At a key wait.
    session->type("1\r");
    ASSERT_TRUE(session->waitForText("TALLIN TIEDOT"));
    session->waitUntilQuiet();
    session->closeTerminal();
    EXPECT_EQ(session->waitForExit(), 128 + SIGHUP);
    EXPECT_EQ(keptGames(folder).size(), 1u) << "kept over the file it went on from";
    session = start();
    ASSERT_TRUE(goOn(*session, " Kesken jäänyt peli: Testaaja, Korvalan Talli Oy, päivä 2 / 1998"));
    EXPECT_EQ(menuValues(*session), menu);

    // During a news event, after a race: the race is driven again. About one race in four
    // brings news.
    bool news = false;
    for (int wait = 0; wait < 400 && !news; ++wait) {
        if (session->rowText(23) == "Valintani :") {
            menu = menuValues(*session);
            session->type("2\r");
        } else {
            session->type(" ");
        }
        session->waitUntilQuiet(200ms);
        news = session->findRow("UUTISIA:") != 0;
    }
    ASSERT_TRUE(news) << "no news in all those races";
    session->closeTerminal();
    EXPECT_EQ(session->waitForExit(), 128 + SIGHUP);
    session = start();
    std::string day = menu[3].substr(menu[3].find(':') + 1); // "    5 / 1998  "
    day.erase(day.find_last_not_of(' ') + 1);
    day.erase(0, day.find_first_not_of(' '));
    ASSERT_TRUE(goOn(*session, " Kesken jäänyt peli: Testaaja, Korvalan Talli Oy, päivä " + day));
    EXPECT_EQ(menuValues(*session), menu);

    // A game that ends through the exit screen keeps nothing.
    session->type("q\r");
    EXPECT_EQ(session->waitForExit(), 0);
    EXPECT_TRUE(keptGames(folder).empty());
}

TEST_F(GameTest, TheSignalsThatStopTheGameKeepItButCtrlCDoesNot)
{
    struct Case {
        int signal;
        bool kept;
    };
    const Case cases[] = { { SIGINT, false }, { SIGTERM, true }, { SIGQUIT, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        auto session = start();
        ASSERT_TRUE(playToMainMenu(*session));
        if (c.signal == SIGINT)
            session->type("\x03");
        else
            ::kill(session->pid(), c.signal);
        EXPECT_EQ(session->waitForExit(), 128 + c.signal);
        const std::vector<std::filesystem::path> files = keptGames(folder);
        EXPECT_EQ(files.size(), c.kept ? 1u : 0u);
        for (const auto& file : files)
            std::filesystem::remove(file);
    }
}

TEST_F(GameTest, AnsweringEStartsANewGameAndTheKeptOneIsGone)
{
    auto session = start();
    ASSERT_TRUE(playToMainMenu(*session));
    session->closeTerminal();
    ASSERT_EQ(session->waitForExit(), 128 + SIGHUP);
    ASSERT_EQ(keptGames(folder).size(), 1u);

    session = start();
    ASSERT_TRUE(session->waitFor([&] { return !session->rowText(22).empty(); }));
    session->waitUntilQuiet();
    session->type(" ");
    ASSERT_TRUE(session->waitForText("Jatketaanko siitä mihin jäätiin ? (K/E)"));
    session->type("e");
    ASSERT_TRUE(session->waitForText("Annappa nimi (max. 20 merkkiä)"));
    EXPECT_EQ(session->findRow("Kesken jäänyt peli"), 0) << "the question stays once answered";
    EXPECT_EQ(session->findRow("Jatketaanko"), 0);
    EXPECT_TRUE(keptGames(folder).empty()) << "removed at the answer";
    session->closeTerminal(); // before the new game's first menu: nothing to keep
    EXPECT_EQ(session->waitForExit(), 128 + SIGHUP);
    EXPECT_TRUE(keptGames(folder).empty());
}

TEST_F(GameTest, TwoGamesCutOffBothComeBackTheNewestFirst)
{
    auto first = start();
    auto second = start();
    ASSERT_TRUE(playToMainMenu(*first, "1"));
    ASSERT_TRUE(playToMainMenu(*second, "4"));
    first->closeTerminal();
    ASSERT_EQ(first->waitForExit(), 128 + SIGHUP);
    second->closeTerminal();
    ASSERT_EQ(second->waitForExit(), 128 + SIGHUP);
    ASSERT_EQ(keptGames(folder).size(), 2u);

    for (const std::string team : { "Talli Cool", "Ltalli" }) {
        SCOPED_TRACE(team);
        auto session = start();
        ASSERT_TRUE(goOn(*session, " Kesken jäänyt peli: Testaaja, " + team + ", päivä 1 / 1998"));
        EXPECT_NE(session->findRow(" Tallin nimi: " + team), 0);
        session->type("q\r");
        EXPECT_EQ(session->waitForExit(), 0);
    }
    EXPECT_TRUE(keptGames(folder).empty());
}

TEST_F(GameTest, AKeptGameThatCannotBeReadIsToldAndSetAside)
{
    const std::filesystem::path kept = folder.path / ".local/state/kurvimestari";
    std::filesystem::create_directories(kept);
    std::ofstream(kept / "peli.kept") << "kurvimestari-kept-game=9\n";
    auto session = start();
    ASSERT_TRUE(session->waitFor([&] { return !session->rowText(22).empty(); }));
    session->waitUntilQuiet();
    session->type(" ");
    ASSERT_TRUE(session->waitForText("Annappa nimi (max. 20 merkkiä)"));
    EXPECT_EQ(session->rowText(24),
        "Kesken jäänyttä peliä ei voi jatkaa: tallenteen versio on tuntematon.");
    EXPECT_EQ(keptGames(folder), std::vector<std::filesystem::path> { kept / "peli.kept.bad" });
}

// On a full disk the start says at once that a game cut off could not be kept; one cut off
// there whose line nobody could read (its output full too) is told by the next start, once.
TEST_F(GameTest, AFullDiskIsToldAtTheStartAndAGameNotKeptAtTheNext)
{
    const std::filesystem::path disk = folder.path / "disk";
    std::filesystem::create_directory(disk);
    // Both starts in one file system of their own, filled, the first one's errors going nowhere.
    const std::string script = "command -p mount -t tmpfs -o size=64k tmpfs \"$1\" || exit 99\n"
                               "command -p mkdir \"$1/kurvimestari\"\n"
                               "command -p dd if=/dev/zero of=\"$1/filler\" bs=4096 2>/dev/null\n"
                               "\"$2\" 2>/dev/full\n"
                               "exec \"$2\"\n";
    PtySession::Options options;
    options.arguments = { "-m", "--propagation", "private", "/bin/sh", "-c", script, "sh",
        disk.string(), game.string() };
    options.environment = folder.environment();
    options.environment.push_back("XDG_STATE_HOME=" + disk.string());
    options.folder = folder.path.string();
    PtySession session("/usr/bin/unshare", options);
    if (!session.waitFor([&] { return !session.rowText(22).empty() || !session.running(); }))
        FAIL() << failed(session, "credits");
    if (!session.running())
        GTEST_SKIP() << "no file system of its own here";
    // Said under the credits, as a kept game's problem is.
    const auto saidAtTheStart = [&] {
        session.waitUntilQuiet();
        session.type(" ");
        EXPECT_TRUE(session.waitForText("Annappa nimi (max. 20 merkkiä)"));
        return session.rowText(24);
    };
    EXPECT_EQ(saidAtTheStart(), "Jos peli katkeaa, sitä ei voi säästää: levy on täynnä.");
    session.type("Testaaja\r");
    ASSERT_TRUE(session.waitForText("VALINTASI:"));
    session.type("2\r");
    ASSERT_TRUE(session.waitForRow(15, "?"));
    session.type("3\r");
    ASSERT_TRUE(session.waitForText("RALLI SANOMAT - Tammikuu 1998"));
    session.waitUntilQuiet();
    session.type(" ");
    ASSERT_TRUE(session.waitForRow(23, "Valintani :"));
    const std::size_t cutOff = session.transcript().size();
    for (const PtySession::Process& process : session.sessionProcesses())
        if (process.commandLine.starts_with(game.string()))
            ::kill(process.pid, SIGTERM);

    ASSERT_TRUE(session.waitFor([&] {
        return session.transcript().find("TEKIJ", cutOff) != std::string::npos
            && !session.rowText(22).empty();
    })) << failed(session, "credits again");
    EXPECT_EQ(saidAtTheStart(), "Edellistä peliä ei voitu säästää: levy on täynnä.");
}
