#include "PtySession.h"
#include "TestFolder.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

struct ProbeTest : ::testing::Test {
    // Row 5 is the last of the opening picture, so once it is there the rows above can be read
    // without waiting. A probe that does not draw fails the test through EXPECT, and the session
    // is still returned: ASSERT cannot be used in a function that returns a value.
    std::unique_ptr<PtySession> start(const std::string& term = "xterm-256color",
        std::vector<std::string> arguments = {}, const std::string& locale = "C.UTF-8",
        bool jobControl = false)
    {
        PtySession::Options options;
        options.jobControl = jobControl;
        options.arguments = std::move(arguments);
        options.environment = folder.environment(term, locale);
        options.folder = folder.path.string();
        auto session = std::make_unique<PtySession>(PROBE_PATH, options);
        EXPECT_TRUE(session->waitForRow(5, std::string(16, 'o')))
            << "the probe never drew its screen";
        return session;
    }

    TestFolder folder;
};

// The count runs from the start of the probe and includes command keys, so q typed first gives
// "Näppäin 1: U+0071". It tells a repeated key from a row left by the one before.
std::string keyLine(int count, const std::string& description)
{
    return "Näppäin " + std::to_string(count) + ": " + description;
}

// An RGB colour gives -1, which matches no palette index, so a comparison fails instead of reading
// the wrong member of the union.
int indexOf(const VTermColor& colour)
{
    return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1;
}

} // namespace

TEST_F(ProbeTest, ShowsUtf8AndBoxDrawingAndHidesTheCursorAtAKeyWait)
{
    auto probe = start();
    EXPECT_EQ(probe->rowText(1), "Ääkköset: äöå ÄÖÅ");
    EXPECT_EQ(probe->rowText(2), "┌──┐");
    EXPECT_EQ(probe->rowText(3), "└──┘");
    EXPECT_TRUE(probe->alternateScreen());
    EXPECT_FALSE(probe->cursorVisible());
}

// Both rows checked hold characters outside ASCII, which a probe that stayed in the C locale could
// not draw.
TEST_F(ProbeTest, FallsBackToCUtf8WhenTheLocaleIsNotUtf8)
{
    for (const std::string locale : { "C", "" }) {
        SCOPED_TRACE(locale);
        auto probe = start("xterm-256color", {}, locale);
        EXPECT_EQ(probe->rowText(1), "Ääkköset: äöå ÄÖÅ");
        EXPECT_EQ(probe->rowText(2), "┌──┐");
    }
}

TEST_F(ProbeTest, ColoursLookLikeThePcPaletteOnEachTerminalType)
{
    // Row 4 holds the foregrounds 0-15 on black, row 5 white on the backgrounds 0-15.
    struct Case {
        std::string term;
        int blue, yellow, lightGreenBackground;
        bool yellowIsBold;
    };
    // Yellow and blue swap places between the PC order and the ANSI one: PC blue 1 is ANSI 4, and
    // PC yellow 14 is ANSI 3 made bright, so 3 + 8 = 11, or 3 with bold where there are eight
    // colours. The 256-colour values come from the cube 16 + 36r + 6g + b: 19 is (0,0,3), 227 is
    // (5,5,1) and 83 is (1,5,1).
    const Case cases[] = {
        { "xterm-256color", 19, 227, 83, false },
        { "rxvt-unicode", 4, 11, 10, false }, // 88 colours: the sixteen ANSI ones
        { "xterm", 4, 3, 2, true },
        { "linux", 4, 3, 2, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        auto probe = start(c.term);
        // Cells count from 1 and colours from 0, so column 2 shows colour 1, column 15 colour 14
        // and column 11 colour 10.
        EXPECT_EQ(indexOf(probe->cell(4, 2).fg), c.blue);
        EXPECT_EQ(indexOf(probe->cell(4, 15).fg), c.yellow);
        EXPECT_EQ(probe->cell(4, 15).attrs.bold != 0, c.yellowIsBold);
        // Black is the cube's own first entry, 16, where the cube is used, and ANSI 0 elsewhere.
        EXPECT_EQ(indexOf(probe->cell(4, 1).bg), c.term == "xterm-256color" ? 16 : 0);
        EXPECT_EQ(indexOf(probe->cell(5, 11).bg), c.lightGreenBackground);
        EXPECT_EQ(probe->cell(4, 2).attrs.bold, 0);
    }

    // Without colours, bright is bold and a background other than black is reverse.
    auto probe = start("vt100");
    EXPECT_EQ(probe->cell(4, 15).attrs.bold, 1);
    EXPECT_EQ(probe->cell(4, 2).attrs.bold, 0);
    EXPECT_EQ(probe->cell(5, 11).attrs.reverse, 1);
    EXPECT_EQ(probe->cell(5, 1).attrs.reverse, 0);
}

TEST_F(ProbeTest, DecodesKeysItself)
{
    struct Case {
        // A \x escape takes in every hex digit that follows, so a b or c after such a byte has to
        // begin a new string literal.
        std::string bytes;
        std::string description;
    };
    // Each row is one key press; the count shows that nothing more came of it.
    const Case cases[] = {
        { "a", "U+0061" },
        { "\xC3\xA4", "U+00E4" },
        { "\r", "Enter" },
        { "\x7F", "Backspace" },
        { "\x1B[A", "Other" },
        { "\x1B[15~", "Other" },
        { "\x1B", "Other" },
        { "\x01", "Other" },
        { "\xFF"
          "b",
            "U+0062" }, // an invalid byte must not block what follows
        { "\xE2\x82"
          "c",
            "U+0063" },
        { "\xC3\xB6", "U+00F6" },
    };
    auto probe = start();
    int count = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description + " from " + testing::PrintToString(c.bytes));
        probe->type(c.bytes);
        // The next bytes wait until this key is shown. A lone ESC followed too soon by more bytes
        // could be read as the start of a sequence.
        EXPECT_TRUE(probe->waitForRow(10, keyLine(++count, c.description))) << probe->rowText(10);
    }
    // Gives a stray extra key from the last press time to appear; after it the count must still be
    // 11, one for each row of the table.
    probe->settle(100ms);
    EXPECT_EQ(probe->rowText(10), keyLine(count, cases[std::size(cases) - 1].description));
}

TEST_F(ProbeTest, ReadsALineWithEcho)
{
    auto probe = start();
    probe->type("l");
    ASSERT_TRUE(probe->waitForRow(13, "Rivi?"));
    EXPECT_TRUE(probe->waitFor([&] { return probe->cursorVisible(); }));
    // The Backspace takes away the first k, so "Mäk" becomes "Mä" and then "Mäki".
    probe->type("Mäk\x7F"
                "ki");
    ASSERT_TRUE(probe->waitForRow(13, "Rivi? Mäki"));
    // The cursor counts from 0, unlike the rows: 12 is row 13, and column 10 is just past the ten
    // characters of "Rivi? Mäki". The two bytes of ä take one column.
    EXPECT_EQ(probe->cursor().row, 12);
    EXPECT_EQ(probe->cursor().col, 10);
    probe->type("\r");
    EXPECT_TRUE(probe->waitForRow(14, "[Mäki]"));
    EXPECT_TRUE(probe->waitFor([&] { return !probe->cursorVisible(); }));
}

TEST_F(ProbeTest, WaitingForAKeyUsesNoProcessorTime)
{
    auto probe = start();
    // Start-up work must be over before the counters are read, or it would be charged to the wait.
    probe->settle(300ms);
    const long before = probe->cpuTicks();
    const long wakeUpsBefore = probe->wakeUps();
    probe->settle(2500ms);
    EXPECT_LE(probe->cpuTicks() - before, idleTicks);
    // Asleep in poll the whole time, not waking up to look.
    EXPECT_LE(probe->wakeUps() - wakeUpsBefore, 2);
}

TEST_F(ProbeTest, TimedPauseEndsOnItsOwnOrAtAKey)
{
    auto probe = start();
    const long before = probe->cpuTicks();
    // The clock starts before the key is sent, so the time measured covers the whole pause.
    const auto started = std::chrono::steady_clock::now();
    probe->type("p");
    ASSERT_TRUE(probe->waitForRow(12, "tauko: aika"));
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, 1900ms); // however busy the machine, it cannot end sooner
    EXPECT_LE(probe->cpuTicks() - before, idleTicks);

    probe->type("p");
    // Row 12 may still hold the result of the first pause, so the key count is what shows that the
    // second p has been read. An x sent after that meets the pause.
    ASSERT_TRUE(probe->waitForRow(10, "Näppäin 2"));
    probe->type("x");
    EXPECT_TRUE(probe->waitForRow(12, "tauko: näppäin"));
}

TEST_F(ProbeTest, EndsAtOnceWhenTheTerminalHangsUp)
{
    auto probe = start();
    probe->settle(200ms);
    const long before = probe->cpuTicks();
    probe->closeTerminal();
    const std::optional<int> status = probe->waitForExit();
    // Without an exit the optional is empty, so the test stops here before it is dereferenced.
    ASSERT_TRUE(status) << "still running after the hangup";
    EXPECT_EQ(*status, 128 + SIGHUP);
    // A probe that spun on the dead terminal before ending would show up in these ticks.
    EXPECT_LE(probe->finalCpuTicks() - before, idleTicks);
}

TEST_F(ProbeTest, InterruptAndTerminateRestoreTheTerminal)
{
    struct Case {
        std::string how;
        int status;
    };
    // The status is 128 plus the signal's number: SIGINT 2, SIGTERM 15, SIGQUIT 3.
    const Case cases[] = { { "Ctrl-C", 130 }, { "SIGTERM", 143 }, { "SIGQUIT", 131 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        auto probe = start();
        const termios playing = probe->programSideModes();
        EXPECT_FALSE(playing.c_lflag & ECHO);
        EXPECT_FALSE(playing.c_lflag & ICANON);
        if (c.how == "Ctrl-C")
            probe->type("\x03");
        else
            ::kill(probe->pid(), c.how == "SIGTERM" ? SIGTERM : SIGQUIT);
        EXPECT_EQ(probe->waitForExit(), c.status);
        const termios left = probe->programSideModes();
        EXPECT_TRUE(left.c_lflag & ECHO);
        EXPECT_TRUE(left.c_lflag & ICANON);
        EXPECT_TRUE(left.c_iflag & IXON);
        EXPECT_FALSE(probe->alternateScreen());
        EXPECT_TRUE(probe->cursorVisible());
        EXPECT_TRUE(probe->penIsDefault());
    }
}

TEST_F(ProbeTest, TooSmallATerminalShowsANoticeUntilItGrows)
{
    auto probe = start();
    probe->resize(20, 60);
    ASSERT_TRUE(probe->waitForRow(1, "Ikkuna on liian pieni."));
    EXPECT_TRUE(probe->waitForRow(2, "kokoiseksi, niin peli jatkuu."));
    probe->type("x"); // ignored while the game cannot be seen
    // The x has to be read while the window is still small; if the resize overtook it, it could
    // count as key 1.
    probe->settle();
    probe->resize(25, 80);
    ASSERT_TRUE(probe->waitForRow(5, std::string(16, 'o')));
    EXPECT_EQ(probe->rowText(1), "Ääkköset: äöå ÄÖÅ");
    EXPECT_EQ(probe->rowText(2), "┌──┐");
    // An empty row here and count 1 for the y below show that the x was dropped, not kept for
    // later.
    EXPECT_EQ(probe->rowText(10), "");
    probe->type("y");
    EXPECT_TRUE(probe->waitForRow(10, keyLine(1, "U+0079")));

    probe->resize(30, 100); // larger: the screen stays at the top left
    probe->settle();
    EXPECT_EQ(probe->rowText(1), "Ääkköset: äöå ÄÖÅ");
    EXPECT_EQ(probe->rowText(10), keyLine(1, "U+0079"));
    // The probe's screen is 25 rows high, so the first row beyond it stays blank.
    EXPECT_EQ(probe->rowText(26), "");
}

TEST_F(ProbeTest, TimedPauseWaitsWhileTheTerminalIsTooSmall)
{
    auto probe = start();
    probe->type("p");
    ASSERT_TRUE(probe->waitForRow(10, "Näppäin 1"));
    probe->resize(20, 60);
    ASSERT_TRUE(probe->waitForRow(1, "Ikkuna on liian pieni."));
    // Had the pause's clock run on behind the notice, its result would be on row 12 by the time
    // the window grows.
    probe->settle(2500ms);
    probe->resize(25, 80);
    ASSERT_TRUE(probe->waitForRow(1, "Ääkköset"));
    EXPECT_EQ(probe->rowText(12), ""); // the pause goes on now that it can be seen
    EXPECT_TRUE(probe->waitForRow(12, "tauko: aika"));
}

TEST_F(ProbeTest, AViewerRunsAndTheScreenComesBackUnchanged)
{
    // The failing viewer draws over the screen the game uses before it fails.
    const std::string scribble
        = "#!/bin/sh\nprintf '\\033[?1049h\\033[2J\\033[1;1HSOTKUA'\nsleep 0.2\nexit 3\n";
    struct Case {
        std::string name;
        std::string viewer;
        std::string result;
    };
    // The scripts are written while this table is built, and outside bin, so the first case's path
    // stays without a viewer.
    const Case cases[] = {
        { "missing", (folder.path / "bin" / "pcxview").string(), "kuva: ei näytetty" },
        { "not on PATH", "pcxview", "kuva: ei näytetty" },
        { "failing", folder.writeScript("failing", scribble).string(), "kuva: ei näytetty" },
        { "succeeding", folder.writeScript("succeeding", "#!/bin/sh\nexit 0\n").string(),
            "kuva: näytetty" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto probe = start("xterm-256color", { c.viewer });
        probe->type("v");
        ASSERT_TRUE(probe->waitForRow(15, c.result));
        probe->settle();
        // The failing viewer writes its word on row 1, so anything left of it shows here; the
        // colour below shows that attributes are redrawn as well as text.
        EXPECT_EQ(probe->rowText(1), "Ääkköset: äöå ÄÖÅ");
        EXPECT_EQ(probe->rowText(2), "┌──┐");
        EXPECT_EQ(indexOf(probe->cell(4, 2).fg), 19);
        EXPECT_TRUE(probe->alternateScreen());
        probe->type("a");
        // The v was key 1, so this is key 2: running a viewer neither loses the count nor adds
        // keys to it.
        EXPECT_TRUE(probe->waitForRow(10, keyLine(2, "U+0061")));
    }
}

TEST_F(ProbeTest, QuittingLeavesTheLastScreenOnTheNormalScreen)
{
    auto probe = start();
    probe->type("q");
    ASSERT_EQ(probe->waitForExit(), 0);
    EXPECT_FALSE(probe->alternateScreen());
    EXPECT_TRUE(probe->cursorVisible());
    EXPECT_TRUE(probe->penIsDefault());
    // Leaving the alternate screen brings back the normal one, so these rows are there because the
    // probe drew its last screen again on it.
    EXPECT_EQ(probe->rowText(1), "Ääkköset: äöå ÄÖÅ");
    EXPECT_EQ(probe->rowText(4), "################");
    EXPECT_EQ(indexOf(probe->cell(4, 2).fg), 19);
    EXPECT_EQ(indexOf(probe->cell(5, 11).bg), 83);
    EXPECT_EQ(probe->rowText(10), keyLine(1, "U+0071"));
    EXPECT_EQ(probe->cursor().row, 10); // the shell's prompt comes on the row after the last
    EXPECT_EQ(probe->cursor().col, 0);
}

TEST_F(ProbeTest, CtrlZSuspendsAndFgRedraws)
{
    auto probe = start("xterm-256color", {}, "C.UTF-8", true);
    probe->type("a");
    ASSERT_TRUE(probe->waitForRow(10, keyLine(1, "U+0061")));
    probe->type("\x1A");
    ASSERT_TRUE(probe->waitFor([&] { return !probe->alternateScreen(); }));
    ASSERT_TRUE(
        probe->waitFor([&] { return probe->transcript().find("[stopped]") != std::string::npos; }));
    const termios stopped = probe->programSideModes();
    EXPECT_TRUE(stopped.c_lflag & ECHO);
    EXPECT_TRUE(stopped.c_lflag & ICANON);
    // The terminal's own cursor colour is back while the game is stopped, and the game's after.
    const std::string atStop = probe->transcript();
    ASSERT_NE(atStop.rfind("\x1b]112\x07"), std::string::npos);
    EXPECT_GT(atStop.rfind("\x1b]112\x07"), atStop.rfind("\x1b]12;"));

    probe->type("fg\n");
    ASSERT_TRUE(probe->waitFor([&] { return probe->alternateScreen(); }));
    ASSERT_TRUE(probe->waitForRow(10, keyLine(1, "U+0061")));
    EXPECT_NE(probe->transcript().find("\x1b]12;", atStop.size()), std::string::npos);
    EXPECT_EQ(probe->rowText(1), "Ääkköset: äöå ÄÖÅ");
    EXPECT_EQ(probe->rowText(10), keyLine(1, "U+0061"));
    EXPECT_EQ(indexOf(probe->cell(4, 2).fg), 19);
    EXPECT_FALSE(probe->programSideModes().c_lflag & ECHO);
    probe->type("b");
    EXPECT_TRUE(probe->waitForRow(10, keyLine(2, "U+0062")));
    probe->type("q");
    EXPECT_EQ(probe->waitForExit(), 0);
}

TEST_F(ProbeTest, StartingTooSmallShowsTheNoticeFirst)
{
    // The session is made here because start() waits for the picture, which does not come in a
    // window this small. At 24 rows it is one short, though 100 columns are enough.
    PtySession::Options options;
    options.environment = folder.environment();
    options.rows = 24;
    options.columns = 100;
    PtySession probe(PROBE_PATH, options);
    ASSERT_TRUE(probe.waitForRow(1, "Ikkuna on liian pieni."));
    probe.resize(25, 100);
    EXPECT_TRUE(probe.waitForRow(5, std::string(16, 'o')));
    EXPECT_EQ(probe.rowText(1), "Ääkköset: äöå ÄÖÅ");
}

TEST_F(ProbeTest, AStopFromOutsideRedrawsWhenContinued)
{
    auto probe = start();
    probe->settle(100ms);
    ::kill(probe->pid(), SIGSTOP);
    // SIGSTOP cannot be caught, so the probe had no chance to prepare. What it last drew no longer
    // matches the terminal, and sending changes alone would leave the damage; it has to draw
    // everything again when continued.
    probe->scribble("\x1b[H\x1b[2JSOTKUA"); // something else drew on the terminal meanwhile
    ::kill(probe->pid(), SIGCONT);
    EXPECT_TRUE(probe->waitForRow(1, "Ääkköset: äöå ÄÖÅ"));
    EXPECT_TRUE(probe->waitForRow(5, std::string(16, 'o')));
}

TEST_F(ProbeTest, SendsOnlyWhatChanged)
{
    // At a line prompt: each key, and what reaches the terminal for it at most.
    struct Case {
        std::string what;
        std::string key;
        std::string rowAfter;
        // Counted in bytes: k is one and ä is two in UTF-8. Stepping back, writing a space and
        // stepping back again takes three, within the four allowed for a Backspace.
        std::size_t most;
    };
    const Case cases[] = {
        { "a typed character", "k", "Rivi? k", 1 },
        { "another", "\xC3\xA4", "Rivi? kä", 2 },
        { "an arrow key: the same screen again", "\x1B[A", "Rivi? kä", 0 },
        { "a Backspace: one cell blanked, the cursor back", "\x7F", "Rivi? k", 4 },
    };
    for (const std::string term : { "xterm-256color", "xterm", "linux" }) {
        SCOPED_TRACE(term);
        auto probe = start(term);
        probe->type("l");
        ASSERT_TRUE(probe->waitForRow(13, "Rivi?"));
        // The prompt's last bytes must have arrived, or they would be counted against the first
        // key.
        probe->waitUntilQuiet();
        // The cases build on one another: each starts from the row the one before left.
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::size_t before = probe->transcript().size();
            probe->type(c.key);
            if (c.most > 0) {
                EXPECT_TRUE(probe->waitForRow(13, c.rowAfter));
            }
            probe->waitUntilQuiet(200ms);
            // The wait above can succeed on the old row, since "Rivi? kä" already begins with
            // "Rivi? k"; this exact comparison, made once output has stopped, is what proves the
            // Backspace.
            EXPECT_EQ(probe->rowText(13), c.rowAfter);
            const std::string sent = probe->transcript().substr(before);
            EXPECT_LE(sent.size(), c.most) << testing::PrintToString(sent);
        }
        // Seven columns hold "Rivi? k", so counted from 0 the cursor stands right after the k.
        EXPECT_EQ(probe->cursor().col, 7);
    }
}
