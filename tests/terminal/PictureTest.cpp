#include "GamePlay.h"
#include "PtySession.h"
#include "TestFolder.h"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <map>

namespace {

// Stand-ins for the viewer. Each shows only the picture named in KUVA (the game hands its
// environment on), in colour and without a cursor, and fails at once for the others, so that a
// test can stop at any picture.
const std::string onlyThePictureAsked
    = "#!/bin/sh\ncase \"$1\" in */\"$KUVA\") ;; *) exit 1 ;; esac\n"
      "printf '\\033[?1049h\\033[?25l\\033[1;33;44m\\033[2J\\033[1;1HKUVA %s' \"${1##*/}\"\n";
// Ignores every signal it can and never ends.
const std::string stubbornViewer
    = onlyThePictureAsked + "trap '' HUP INT QUIT TERM TSTP TTIN TTOU\nwhile :; do :; done\n";
// Ignores every signal it can and never ends, sleeping.
const std::string neverEndingViewer = onlyThePictureAsked
    + "trap '' HUP INT QUIT TERM TSTP TTIN TTOU\nwhile :; do /bin/sleep 1; done\n";
// A long sleep, which the shell runs as a child of its own.
const std::string sleepingViewer = onlyThePictureAsked + "/bin/sleep 30\n";

// The game copied into a folder of its own, with a viewer beside it.
struct PictureTest : ::testing::Test {
    PictureTest()
    {
        std::filesystem::copy_file(GAME_PATH, game);
        std::filesystem::permissions(game, std::filesystem::perms::owner_all);
    }

    // The real viewer and the pictures, laid out as installed.
    void installViewer()
    {
        std::filesystem::copy_file(VIEWER_PATH, folder.path / "bin" / "pcxview",
            std::filesystem::copy_options::overwrite_existing);
        std::filesystem::create_directories(folder.path / "share");
        std::filesystem::copy(PICTURES_PATH, folder.path / "share" / "kurvimestari");
    }
    // A program may still be running from the file, so it is replaced rather than written over.
    void installStandIn(const std::string& script)
    {
        std::filesystem::remove(folder.path / "bin" / "pcxview");
        folder.writeScript("bin/pcxview", script);
    }

    std::unique_ptr<PtySession> start(std::vector<std::string> environment, bool jobControl = false)
    {
        PtySession::Options options;
        options.environment = std::move(environment);
        options.folder = folder.path.string();
        options.jobControl = jobControl;
        return std::make_unique<PtySession>(game.string(), options);
    }
    // The game in the C.UTF-8 locale, stand-ins stopping at `picture`.
    std::unique_ptr<PtySession> startAt(const std::string& picture, bool jobControl = false)
    {
        std::vector<std::string> environment = folder.environment();
        environment.push_back("KUVA=" + picture);
        return start(environment, jobControl);
    }

    TestFolder folder;
    std::filesystem::path game = folder.path / "bin" / "kurvimestari";
};

// How many cells hold block or line symbols, which only a picture drawn in UTF-8 has.
int symbolCells(const PtySession& session)
{
    int count = 0;
    for (int row = 1; row <= session.rows(); ++row)
        for (int column = 1; column <= session.columns(); ++column)
            count += session.cell(row, column).chars[0] >= 0x2500 ? 1 : 0;
    return count;
}

// How much text the screen shows, in bytes, trailing spaces left out.
int drawnCells(const PtySession& session)
{
    int count = 0;
    for (int row = 1; row <= session.rows(); ++row)
        count += static_cast<int>(session.rowText(row).size());
    return count;
}

bool viewerRunsOn(const PtySession& session, const std::string& picture)
{
    for (const PtySession::Process& process : session.sessionProcesses())
        if (process.commandLine.find("/" + picture + " ") != std::string::npos)
            return true;
    return false;
}

// Waits until the real viewer shows `picture` on a screen begun after `since` in the
// transcript. The alternate screen is clear when entered, so what the picture before left there
// is never taken for it.
testing::AssertionResult waitForPicture(PtySession& session, const std::string& picture,
    std::size_t since = 0, std::chrono::milliseconds limit = patience)
{
    if (!session.waitFor(
            [&] {
                return viewerRunsOn(session, picture)
                    && session.transcript().find("\x1b[?1049h", since) != std::string::npos
                    && symbolCells(session) >= 100;
            },
            limit))
        return failed(session, picture);
    return testing::AssertionSuccess();
}

// Plays to `picture` with the real viewer, ending each picture before it with a key.
testing::AssertionResult playToPicture(PtySession& session, const std::string& picture)
{
    std::size_t since = 0;
    for (const std::string opening : { "leima.pcx", "rutiini.pcx", "kansi.pcx" }) {
        if (testing::AssertionResult shown = waitForPicture(session, opening, since); !shown)
            return shown;
        if (opening == picture)
            return testing::AssertionSuccess();
        since = session.transcript().size();
        session.type(" ");
    }
    if (testing::AssertionResult menu = playToMainMenu(session); !menu)
        return menu;
    since = session.transcript().size();
    session.type("q\r");
    return waitForPicture(session, picture, since);
}

// Plays to where a stand-in shows `picture`: the others fail, and the game goes on.
testing::AssertionResult playToStandIn(PtySession& session, const std::string& picture)
{
    if (picture == "credits.pcx") {
        if (testing::AssertionResult menu = playToMainMenu(session); !menu)
            return menu;
        session.type("q\r");
    }
    if (!session.waitForText("KUVA " + picture))
        return failed(session, "KUVA " + picture);
    return testing::AssertionSuccess();
}

// What a game ended by a signal must leave: the terminal as it was, and no process at all.
void expectEndedCleanly(PtySession& session, bool terminalLeft = true)
{
    EXPECT_TRUE(session.sessionProcesses().empty())
        << session.sessionProcesses().front().commandLine << " was left running";
    if (!terminalLeft)
        return;
    const termios left = session.programSideModes();
    EXPECT_TRUE(left.c_lflag & ECHO);
    EXPECT_TRUE(left.c_lflag & ICANON);
    EXPECT_FALSE(session.alternateScreen()) << lastSent(session);
    EXPECT_TRUE(session.cursorVisible()) << lastSent(session);
    EXPECT_TRUE(session.penIsDefault()) << lastSent(session);
}

} // namespace

TEST_F(PictureTest, CtrlCEndsTheGameDuringEveryPicture)
{
    installViewer();
    for (const std::string picture : { "leima.pcx", "kansi.pcx", "credits.pcx" }) {
        SCOPED_TRACE(picture);
        auto session = start(folder.environment());
        ASSERT_TRUE(playToPicture(*session, picture));
        session->type("\x03");
        EXPECT_EQ(session->waitForExit(), 130);
        expectEndedCleanly(*session);
    }
}

TEST_F(PictureTest, SignalsEndTheGameAndAViewerThatWillNotGo)
{
    struct Case {
        std::string viewer;
        std::string picture;
        std::string how;
        int status;
    };
    const Case cases[] = {
        { stubbornViewer, "leima.pcx", "Ctrl-C", 130 },
        { stubbornViewer, "leima.pcx", "SIGHUP", 129 },
        { stubbornViewer, "kansi.pcx", "SIGTERM", 143 },
        { stubbornViewer, "kansi.pcx", "SIGQUIT", 131 },
        { stubbornViewer, "credits.pcx", "SIGINT", 130 },
        { stubbornViewer, "credits.pcx", "hangup", 129 },
        { sleepingViewer, "leima.pcx", "hangup", 129 },
        { sleepingViewer, "kansi.pcx", "SIGTERM", 143 },
    };
    const std::map<std::string, int> signals { { "SIGHUP", SIGHUP }, { "SIGINT", SIGINT },
        { "SIGQUIT", SIGQUIT }, { "SIGTERM", SIGTERM } };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.viewer == stubbornViewer ? "stubborn viewer, " : "sleeping viewer, ")
            + c.picture + ", " + c.how);
        installStandIn(c.viewer);
        auto session = startAt(c.picture);
        ASSERT_TRUE(playToStandIn(*session, c.picture));
        if (c.how == "Ctrl-C")
            session->type("\x03");
        else if (c.how == "hangup")
            session->closeTerminal();
        else
            ::kill(session->pid(), signals.at(c.how));
        EXPECT_EQ(session->waitForExit(), c.status);
        expectEndedCleanly(*session, c.how != "hangup");
    }
}

TEST_F(PictureTest, AHangupEndsTheGameWhenNoSignalSaysSo)
{
    // The shell that started the game ignores hangups, so the kernel signals nobody: the game
    // must see for itself that the terminal is gone.
    installStandIn(sleepingViewer);
    PtySession::Options options;
    options.environment = folder.environment();
    options.environment.push_back("KUVA=leima.pcx");
    options.arguments = { "-c", "trap '' HUP; \"$0\"; exit $?", game.string() };
    options.folder = folder.path.string();
    PtySession session("/bin/sh", options);
    ASSERT_TRUE(playToStandIn(session, "leima.pcx"));
    session.closeTerminal();
    EXPECT_EQ(session.waitForExit(), 129);
    expectEndedCleanly(session, false);
}

TEST_F(PictureTest, WhatAViewerLeavesRunningIsEnded)
{
    installStandIn(onlyThePictureAsked + "/bin/sleep 30 &\nexit 0\n");
    auto session = startAt("leima.pcx");
    ASSERT_TRUE(playToStandIn(*session, "leima.pcx"));
    EXPECT_TRUE(session->waitFor([&] { return session->sessionProcesses().size() == 1; }))
        << session->sessionProcesses().back().commandLine << " was left running";
    EXPECT_TRUE(session->waitFor([&] { return !session->rowText(22).empty(); })); // the credits
}

TEST_F(PictureTest, CtrlZStopsGameAndViewerAndFgBringsThePictureBack)
{
    for (const bool real : { true, false }) {
        SCOPED_TRACE(real ? "the viewer" : "a viewer that ignores Ctrl-Z");
        std::unique_ptr<PtySession> session;
        if (real) {
            installViewer();
            session = startAt("kansi.pcx", true);
            ASSERT_TRUE(playToPicture(*session, "kansi.pcx"));
        } else {
            installStandIn(stubbornViewer);
            session = startAt("kansi.pcx", true);
            ASSERT_TRUE(playToStandIn(*session, "kansi.pcx"));
        }
        const termios shown = session->programSideModes();
        session->type("\x1A");
        ASSERT_TRUE(session->waitFor(
            [&] { return session->transcript().find("[stopped]") != std::string::npos; }));
        EXPECT_FALSE(session->alternateScreen());
        EXPECT_TRUE(session->cursorVisible());
        const termios stopped = session->programSideModes();
        EXPECT_TRUE(stopped.c_lflag & ECHO);
        EXPECT_TRUE(stopped.c_lflag & ICANON);
        // All but the job-control shell, which is the session's leader.
        for (const PtySession::Process& process : session->sessionProcesses()) {
            if (process.pid != session->pid()) {
                EXPECT_EQ(process.state, 'T') << process.commandLine;
            }
        }

        const std::size_t stoppedAt = session->transcript().size();
        session->type("fg\n");
        ASSERT_TRUE(session->waitFor([&] { return session->alternateScreen(); }));
        EXPECT_TRUE(session->waitFor([&] { return !session->cursorVisible(); }));
        const termios again = session->programSideModes();
        EXPECT_EQ(again.c_lflag, shown.c_lflag); // the modes the viewer had chosen
        EXPECT_EQ(again.c_iflag, shown.c_iflag);
        if (real) {
            EXPECT_TRUE(waitForPicture(*session, "kansi.pcx", stoppedAt));
            session->type(" "); // the picture still ends at a key, and the game goes on
            EXPECT_TRUE(session->waitForText("KURVIMESTARI '98  -  TEKIJÄT"));
        } else {
            EXPECT_TRUE(session->waitFor([&] {
                const auto processes = session->sessionProcesses();
                return std::none_of(processes.begin(), processes.end(),
                    [](const PtySession::Process& process) { return process.state == 'T'; });
            }));
        }
        session->type("\x03");
        EXPECT_EQ(session->waitForExit(), 130);
        expectEndedCleanly(*session);
    }
}

// A shell's kill of a stopped job sends the signal and continues the job to hear it, while the
// shell keeps the terminal: the game ends at once, without taking the terminal back. The viewer
// in the job may well end before the game runs again.
TEST_F(PictureTest, AStoppedGameToldToEndEndsAtOnce)
{
    installViewer();
    enum class When { AtTheMenu, DuringAPicture, AfterTheViewerEnded };
    for (const When when : { When::AtTheMenu, When::DuringAPicture, When::AfterTheViewerEnded }) {
        SCOPED_TRACE(when == When::AtTheMenu   ? "at the main menu"
                : when == When::DuringAPicture ? "during a picture"
                                               : "during a picture whose viewer ended first");
        const std::filesystem::path kept = folder.path / ".local/state/kurvimestari";
        std::filesystem::remove_all(kept);
        auto session = startAt("kansi.pcx", true);
        ASSERT_TRUE(playToPicture(*session, "kansi.pcx"));
        if (when == When::AtTheMenu) {
            session->type(" ");
            ASSERT_TRUE(playToMainMenu(*session));
        }
        session->type("\x1A");
        ASSERT_TRUE(session->waitFor(
            [&] { return session->transcript().find("[stopped]") != std::string::npos; }));
        const std::size_t stops = session->transcript().size();
        pid_t job = 0; // the game leads the job's process group
        pid_t viewer = 0;
        for (const PtySession::Process& process : session->sessionProcesses()) {
            if (process.commandLine.find("/bin/kurvimestari") != std::string::npos)
                job = process.pid;
            if (process.commandLine.find("/bin/pcxview") != std::string::npos)
                viewer = process.pid;
        }
        ASSERT_NE(job, 0);

        if (when == When::AfterTheViewerEnded) {
            ASSERT_NE(viewer, 0);
            ::kill(viewer, SIGTERM);
            // Ended, but the stopped game has not seen it yet. A viewer continued in the middle
            // of its own Ctrl-Z stops once more, so it is continued until it has ended.
            ASSERT_TRUE(session->waitFor([&] {
                ::kill(viewer, SIGCONT);
                return processState(viewer) == 'Z';
            }));
        }
        ::kill(-job, SIGTERM);
        ::kill(-job, SIGCONT);
        EXPECT_EQ(session->waitForExit(patience), 143);
        EXPECT_EQ(session->transcript().find("[stopped]", stops), std::string::npos)
            << "stopped again for want of the terminal";
        expectEndedCleanly(*session);
        EXPECT_EQ(std::filesystem::exists(kept), when == When::AtTheMenu)
            << "a game told to end is kept";
    }
}

// A timed picture stopped by Ctrl-Z for longer than its time is shown for what was left of it
// after fg; run on its own, the viewer gives the shell the terminal back itself.
TEST_F(PictureTest, CtrlZDuringATimedPictureKeepsWhatIsLeftOfItsTime)
{
    using Clock = std::chrono::steady_clock;
    installViewer();
    for (const bool alone : { true, false }) {
        SCOPED_TRACE(alone ? "the viewer on its own" : "the viewer run by the game");
        std::unique_ptr<PtySession> session;
        std::chrono::seconds shownFor;
        const Clock::time_point started = Clock::now();
        if (alone) {
            shownFor = 3s;
            PtySession::Options options;
            options.arguments = { (folder.path / "share" / "kurvimestari" / "leima.pcx").string(),
                std::to_string(shownFor.count()) };
            options.environment = folder.environment();
            options.folder = folder.path.string();
            options.jobControl = true;
            session = std::make_unique<PtySession>(VIEWER_PATH, options);
            ASSERT_TRUE(session->waitFor([&] { return symbolCells(*session) >= 100; }));
        } else {
            shownFor = 6s; // the game's time for its first picture
            session = startAt("leima.pcx", true);
            ASSERT_TRUE(waitForPicture(*session, "leima.pcx"));
        }
        const auto pictureRuns
            = [&] { return alone ? session->running() : viewerRunsOn(*session, "leima.pcx"); };

        session->type("\x1A");
        ASSERT_TRUE(session->waitFor(
            [&] { return session->transcript().find("[stopped]") != std::string::npos; }));
        // The picture's clock started after the session did, so at least this much was left of
        // its time however slowly the machine got here.
        const auto left = shownFor - (Clock::now() - started);
        EXPECT_FALSE(session->alternateScreen());
        EXPECT_TRUE(session->cursorVisible());
        EXPECT_TRUE(session->programSideModes().c_lflag & ECHO);
        session->settle(shownFor + 1s);

        const Clock::time_point goesOn = Clock::now();
        session->type("fg\n");
        ASSERT_TRUE(session->waitFor(
            [&] { return session->alternateScreen() && symbolCells(*session) >= 100; }));
        // Its end is seen no sooner than it comes, so a busy machine can only make it later.
        ASSERT_TRUE(session->waitFor([&] { return !pictureRuns(); }, shownFor + patience));
        EXPECT_GE(Clock::now() - goesOn, left) << "the picture ended before its time was up";
        if (alone) {
            EXPECT_EQ(session->waitForExit(), 0);
            EXPECT_FALSE(session->alternateScreen());
            EXPECT_TRUE(session->cursorVisible());
        } else {
            session->type("\x03");
            EXPECT_EQ(session->waitForExit(), 130);
            expectEndedCleanly(*session);
        }
    }
}

TEST_F(PictureTest, TheViewerDrawsInUtf8UnlessThePlayersLocaleIsOneByte)
{
    installViewer();
    // The locales are the test's own: none at all, or the one-byte Finnish one made here.
    const std::filesystem::path none = folder.path / "no-locales";
    const std::filesystem::path latinOne = folder.path / "locales";
    std::filesystem::create_directory(none);
    const bool latinOneMade = makeLatinOneLocale(latinOne);
    struct Case {
        std::string name;
        std::vector<std::string> variables;
        std::filesystem::path locales;
        bool symbols;
    };
    // A one-byte locale that the machine lacks says nothing of the terminal, as C does.
    const Case cases[] = {
        { "LANG unset", {}, none, true },
        { "LC_ALL=C", { "LC_ALL=C" }, none, true },
        { "LC_CTYPE=C under LANG=C.UTF-8", { "LANG=C.UTF-8", "LC_CTYPE=C" }, none, true },
        { "LC_ALL=fi_FI.ISO-8859-1 missing", { "LC_ALL=fi_FI.ISO-8859-1" }, none, true },
        { "LC_ALL=fi_FI.ISO-8859-1 there", { "LC_ALL=fi_FI.ISO-8859-1" }, latinOne, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.locales == latinOne && !latinOneMade)
            GTEST_SKIP() << "localedef cannot make fi_FI.ISO-8859-1 here";
        std::vector<std::string> environment = folder.environment("xterm-256color", "");
        environment.insert(environment.end(), c.variables.begin(), c.variables.end());
        environment.push_back("LOCPATH=" + c.locales.string());
        auto session = start(environment);
        if (c.symbols) {
            EXPECT_TRUE(waitForPicture(*session, "leima.pcx"));
            continue;
        }
        // The player's terminal takes the one-byte set, which has no blocks: letters only.
        EXPECT_TRUE(session->waitFor([&] {
            return viewerRunsOn(*session, "leima.pcx") && session->alternateScreen()
                && drawnCells(*session) > 200;
        })) << session->transcript();
        session->waitUntilQuiet();
        EXPECT_EQ(symbolCells(*session), 0);
    }

    // On its own, the viewer keeps to the locale it is given: without UTF-8, no symbols.
    PtySession::Options options;
    options.arguments = { (folder.path / "share" / "kurvimestari" / "leima.pcx").string(), "5" };
    options.environment = folder.environment("xterm-256color", "");
    options.environment.push_back("LC_ALL=C");
    PtySession alone(VIEWER_PATH, options);
    ASSERT_TRUE(
        alone.waitFor([&] { return alone.findRow("   ") != 0 && alone.alternateScreen(); }));
    alone.waitUntilQuiet();
    EXPECT_GT(drawnCells(alone), 200);
    EXPECT_EQ(symbolCells(alone), 0);
}

// A timed picture's viewer that never ends is ended past the picture's time and a grace, with
// all it started, and the game goes on as if it had ended by itself.
TEST_F(PictureTest, ATimedPicturesViewerThatNeverEndsIsEnded)
{
    using Clock = std::chrono::steady_clock;
    installStandIn(neverEndingViewer);
    const Clock::time_point started = Clock::now();
    auto session = startAt("leima.pcx");
    ASSERT_TRUE(session->waitForText("KUVA leima.pcx"));
    // The credits follow, as the other pictures' stand-ins fail at once.
    ASSERT_TRUE(session->waitFor(
        [&] { return !session->rowText(22).empty() && !viewerRunsOn(*session, "leima.pcx"); },
        6s + 10s + patience))
        << failed(*session, "credits");
    EXPECT_GE(Clock::now() - started, 6s) << "ended before the picture's time";
    EXPECT_EQ(session->sessionProcesses().size(), 1u)
        << session->sessionProcesses().back().commandLine;
    session->type(" ");
    EXPECT_TRUE(session->waitForText("Annappa nimi (max. 20 merkkiä)"));
}

namespace {

// The viewer's questions as xterm answers them, its direct colour and no sixel, with kitty's
// graphics answer too (a no, so that the picture is drawn in symbols, which a test can see).
const std::string xtermAnswers = "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\"
                                 "\x1bP1$r0;38:2::1:2:3m\x1b\\"
                                 "\x1b[?64;1;2;6;9;15;16;17;18;21;22c";

using Pieces = std::vector<PtySession::Options::Piece>;

// The answers cut after `at` bytes, the rest coming `gap` later.
Pieces cutAt(std::size_t at, std::chrono::milliseconds gap = 100ms)
{
    return { { 0ms, xtermAnswers.substr(0, at) }, { gap, xtermAnswers.substr(at) } };
}

Pieces aByteAtATime(std::chrono::milliseconds gap)
{
    Pieces pieces;
    for (const char byte : xtermAnswers)
        pieces.push_back({ gap, std::string(1, byte) });
    return pieces;
}

struct AnswerShape {
    std::string name;
    std::function<Pieces()> pieces;
};

std::ostream& operator<<(std::ostream& out, const AnswerShape& shape)
{
    return out << shape.name;
}

const std::size_t afterDeviceEscape = xtermAnswers.find("\x1bP") + 1;
const std::size_t afterAttributesEscape = xtermAnswers.find("\x1b[?") + 1;

const AnswerShape answerShapes[] = {
    { "whole",
        [] {
            return Pieces { { 0ms, xtermAnswers } };
        } },
    { "late",
        [] {
            return Pieces { { 400ms, xtermAnswers } };
        } },
    { "cut after the first Escape", [] { return cutAt(1); } },
    { "cut after ESC _", [] { return cutAt(2); } },
    { "cut in kitty's answer", [] { return cutAt(10); } },
    { "cut before a terminator", [] { return cutAt(xtermAnswers.find("\x1b\\") + 1); } },
    { "cut after the next Escape", [] { return cutAt(afterDeviceEscape); } },
    { "cut after ESC P", [] { return cutAt(afterDeviceEscape + 1); } },
    { "cut in the colour", [] { return cutAt(afterDeviceEscape + 10); } },
    { "cut after the last Escape", [] { return cutAt(afterAttributesEscape); } },
    { "cut after ESC [", [] { return cutAt(afterAttributesEscape + 1); } },
    { "cut after ESC [ ?", [] { return cutAt(afterAttributesEscape + 2); } },
    { "cut in the attributes", [] { return cutAt(afterAttributesEscape + 8); } },
    { "cut three times, slowly",
        [] {
            return Pieces { { 0ms, xtermAnswers.substr(0, 1) },
                { 300ms, xtermAnswers.substr(1, afterDeviceEscape + 1) },
                { 300ms, xtermAnswers.substr(afterDeviceEscape + 2, 30) },
                { 300ms, xtermAnswers.substr(afterDeviceEscape + 32) } };
        } },
    { "a byte every 40 ms", [] { return aByteAtATime(40ms); } },
    { "a byte every 20 ms", [] { return aByteAtATime(20ms); } },
    { "twice",
        [] {
            return Pieces { { 0ms, xtermAnswers }, { 100ms, xtermAnswers } };
        } },
    { "twice, a byte at a time the second time",
        [] {
            Pieces pieces = aByteAtATime(20ms);
            pieces.insert(pieces.begin(), { 0ms, xtermAnswers });
            return pieces;
        } },
    { "a flood of attributes after them",
        [] {
            Pieces pieces { { 0ms, xtermAnswers } };
            const std::string attributes = "\x1b[?62;22c";
            for (std::size_t sent = 0; sent < 64 * 1024; sent += 64 * attributes.size()) {
                std::string many;
                for (int i = 0; i < 64; ++i)
                    many += attributes;
                pieces.push_back({ 0ms, many });
            }
            return pieces;
        } },
};

// The game and the viewer in one terminal that answers the viewer's questions in one way.
struct AnswerTest : PictureTest, ::testing::WithParamInterface<AnswerShape> { };

} // namespace

// However the terminal's answers come, whole, late, cut anywhere with a gap, a byte at a time,
// twice or in a flood, no byte of them ends a picture, the credits or is typed into the name;
// a key after them is a key.
TEST_P(AnswerTest, NoPieceOfAnAnswerIsAKey)
{
    using Clock = std::chrono::steady_clock;
    installViewer();
    PtySession::Options options;
    options.environment = folder.environment();
    options.folder = folder.path.string();
    options.shapeAnswers = [](const std::string&) { return GetParam().pieces(); };
    const Clock::time_point started = Clock::now();
    PtySession session(game.string(), options);

    // The opening's timed pictures run their time: a second, then six and five.
    ASSERT_TRUE(waitForPicture(session, "kansi.pcx", 0, 12s + patience));
    EXPECT_GE(Clock::now() - started, 12s) << "a timed picture ended before its time";
    const auto answersIn = [&] {
        EXPECT_TRUE(session.waitFor([&] { return !session.answersWaiting(); }));
        session.waitUntilQuiet(700ms);
    };
    answersIn();
    EXPECT_TRUE(viewerRunsOn(session, "kansi.pcx")) << "the picture that waits for a key ended";

    session.type(" ");
    ASSERT_TRUE(session.waitFor([&] { return !session.rowText(22).empty(); }));
    answersIn();
    EXPECT_EQ(session.findRow("Annappa nimi"), 0) << "the credits ended by themselves";
    session.type(" ");
    ASSERT_TRUE(session.waitForText("Annappa nimi (max. 20 merkkiä)"));
    session.waitUntilQuiet();
    expectNameTypedAsIs(session);
}

INSTANTIATE_TEST_SUITE_P(Shapes, AnswerTest, ::testing::ValuesIn(answerShapes),
    [](const ::testing::TestParamInfo<AnswerShape>& info) {
        std::string name = "Shape" + std::to_string(info.index);
        for (const char c : info.param.name)
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
        return name;
    });
