#include "GamePlay.h"
#include "PtySession.h"
#include "TestFolder.h"
#include "i18n/Language.h"
#include "i18n/Translate.h"

#include <algorithm>
#include <gtest/gtest.h>

// How the game treats the terminal itself: its modes, and terminals of other kinds and sizes.

namespace {

struct TerminalKindsTest : ::testing::Test {
    TerminalKindsTest()
    {
        std::filesystem::copy_file(GAME_PATH, game);
        std::filesystem::permissions(game, std::filesystem::perms::owner_all);
    }

    std::unique_ptr<PtySession> start(const std::string& term = "xterm-256color",
        std::vector<std::string> arguments = {}, int rows = 25, int columns = 80)
    {
        PtySession::Options options;
        options.arguments = std::move(arguments);
        options.rows = rows;
        options.columns = columns;
        options.environment = folder.environment(term);
        options.folder = folder.path.string();
        return std::make_unique<PtySession>(game.string(), options);
    }

    // The real viewer and the pictures, laid out as installed.
    void installViewer()
    {
        std::filesystem::copy_file(VIEWER_PATH, folder.path / "bin" / "pcxview");
        std::filesystem::create_directories(folder.path / "share");
        std::filesystem::copy(PICTURES_PATH, folder.path / "share" / "kurvimestari");
    }

    TestFolder folder;
    std::filesystem::path game = folder.path / "bin" / "kurvimestari";
};

std::size_t countOf(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// How many times the program asked the terminal for a size: ESC [ 8 ; rows ; columns t.
std::size_t sizeRequests(const std::string& text)
{
    std::size_t count = 0;
    for (std::size_t at = text.find("\x1b[8;"); at != std::string::npos;
         at = text.find("\x1b[8;", at + 1)) {
        const std::size_t end = text.find_first_not_of("0123456789;", at + 4);
        count += end != std::string::npos && text[end] == 't';
    }
    return count;
}

} // namespace

TEST_F(TerminalKindsTest, CtrlSFreezesNothing)
{
    auto session = start();
    ASSERT_TRUE(playToMainMenu(*session));
    // With flow control on, the terminal would hold back everything the game writes after it.
    session->type("\x13");
    session->type("6\r");
    EXPECT_TRUE(session->waitForText(" Päivä / Vuosi:    2 / 1998"))
        << failed(*session, "the next day").message();
}

TEST_F(TerminalKindsTest, DarkGreyStaysDarkWhereDimCannotGoWithColours)
{
    // The linux console's entry forbids dim with colours; bold black is its dark grey.
    auto session = start("linux");
    ASSERT_TRUE(session->waitFor([&] { return !session->rowText(22).empty(); }, 10s));
    session->waitUntilQuiet();
    session->type(" ");
    ASSERT_TRUE(session->waitForText("Annappa nimi (max. 20 merkkiä)"));
    session->type("Testaaja\r");
    ASSERT_TRUE(session->waitForText("VALINTASI:"));
    session->type("2\r");
    ASSERT_TRUE(session->waitForText("1. Naurettavan helppo"));
    session->waitUntilQuiet();
    const int row = session->findRow("1. Naurettavan helppo");
    const VTermScreenCell grey = session->cell(row, 1);
    EXPECT_TRUE(grey.attrs.bold);
    ASSERT_TRUE(VTERM_COLOR_IS_INDEXED(&grey.fg));
    EXPECT_EQ(grey.fg.indexed.idx, 0);
    // Light grey next to it is neither.
    const VTermScreenCell light = session->cell(session->findRow("Suositeltava"), 2);
    EXPECT_FALSE(light.attrs.bold);
    EXPECT_EQ(light.fg.indexed.idx, 7);
}

TEST_F(TerminalKindsTest, TextTypedToTheLastColumnLeavesTheCursorWhereTheNextKeyGoes)
{
    // This seed puts the name prompt's answer at row 15, column 71: ten letters fill the row.
    auto session = start("xterm-256color", { "--seed", "25" });
    ASSERT_TRUE(session->waitFor([&] { return !session->rowText(22).empty(); }, 10s));
    session->waitUntilQuiet();
    session->type(" ");
    ASSERT_TRUE(session->waitForText("Annappa nimi (max. 20 merkkiä)"));
    session->waitUntilQuiet();
    ASSERT_EQ(session->cursor().row + 1, 15);
    ASSERT_EQ(session->cursor().col + 1, 71);
    session->type("ABCDEFGHIJ");
    ASSERT_TRUE(session->waitForRow(15, "ABCDEFGHIJ")) << failed(*session, "the name").message();
    session->waitUntilQuiet();
    EXPECT_EQ(session->cursor().row + 1, 16);
    EXPECT_EQ(session->cursor().col + 1, 1);
    session->type("K");
    ASSERT_TRUE(session->waitFor([&] { return session->text(16, 1, 1) == "K"; }));
    session->waitUntilQuiet();
    EXPECT_EQ(session->cursor().row + 1, 16);
    EXPECT_EQ(session->cursor().col + 1, 2);
}

TEST_F(TerminalKindsTest, ATerminalOneRowShortIsAskedOnceToGrow)
{
    const std::string notice = "Ikkuna on liian pieni.";
    struct Case {
        std::string term;
        int columns;
        std::string request; // empty: none may be sent
    };
    const Case cases[] = {
        { "xterm-256color", 80, "\x1b[8;25;80t" },
        { "xterm", 100, "\x1b[8;25;100t" }, // never narrower
        { "linux", 80, "" }, // a console cannot grow
        { "screen", 80, "" }, // nor can a window inside a multiplexer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        auto session = start(c.term, {}, 24, c.columns);
        if (c.request.empty()) {
            ASSERT_TRUE(session->waitForRow(1, notice));
            EXPECT_EQ(sizeRequests(session->transcript()), 0u);
            // Nor has it a window to drag larger.
            session->waitUntilQuiet();
            EXPECT_EQ(session->findRow("Vedä ikkunaa"), 0);
            continue;
        }
        ASSERT_TRUE(session->waitFor([&] {
            return countOf(session->transcript(), c.request) == 1;
        })) << session->transcript();
        // The terminal does as asked: the game starts. (Whether the notice came first depends on
        // how soon the terminal grew, which a busy machine decides.)
        session->resize(25, c.columns);
        ASSERT_TRUE(session->waitFor([&] { return !session->rowText(22).empty(); }, 10s));
        // Made smaller again by the player, it is not asked again.
        session->resize(24, c.columns);
        ASSERT_TRUE(session->waitForRow(1, notice));
        EXPECT_EQ(sizeRequests(session->transcript()), 1u);
    }
}

TEST_F(TerminalKindsTest, ATerminalThatDoesNotGrowShowsTheNotice)
{
    // A window that ignores the request, as a stock xterm does, is to be made larger by hand:
    // the notice says how, in the game's language.
    const std::string_view notice
        = "Ikkuna on liian pieni. Suurenna se vähintään 80×25 merkin kokoiseksi, niin peli jatkuu.";
    const std::string_view help = "Vedä ikkunaa reunasta tai kulmasta suuremmaksi. Xtermin saa "
                                  "oikean kokoiseksi heti alussa komennolla xterm -geometry 80x25.";
    struct Case {
        std::vector<std::string> arguments;
        Language language;
    };
    const Case cases[] = {
        { {}, Language::Finnish },
        { { "--language", "en" }, Language::English },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        setLanguage(c.language);
        const std::string shownNotice(tr(notice));
        const std::string shownHelp(tr(help));
        setLanguage(Language::Finnish);
        if (c.language == Language::English) {
            ASSERT_NE(shownHelp, help);
        }

        auto session = start("xterm-256color", c.arguments, 24, 80);
        ASSERT_TRUE(session->waitForText(shownNotice.substr(0, 20)));
        // Each paragraph as the rows show it, its lines joined again.
        ASSERT_TRUE(session->waitFor([&] {
            std::string shown;
            for (int row = 1; row <= session->rows(); ++row)
                shown += session->rowText(row) + " ";
            return shown.find(shownNotice + "  " + shownHelp) != std::string::npos;
        })) << session->transcript();
        EXPECT_NE(session->findRow("xterm -geometry 80x25"), 0);
        EXPECT_EQ(countOf(session->transcript(), "\x1b[8;25;80t"), 1u);
        session->resize(25, 80);
        EXPECT_TRUE(session->waitFor([&] { return !session->rowText(22).empty(); }, 10s));
    }
}

TEST_F(TerminalKindsTest, ATerminalThatIsNotAnsiGetsOnlyWhatItsEntrySays)
{
    // The emulator cannot show vt52's screen, so a whole game is typed blind, the pictures and
    // the closing screen included.
    installViewer();
    auto session = start("vt52");
    for (const std::string keys : { " ", "Testaaja\r", "2\r", "3\r", " ", "q\r" }) {
        session->waitUntilQuiet(500ms, 10s);
        session->type(keys);
    }
    ASSERT_EQ(session->waitForExit(10s), 0) << session->transcript();
    EXPECT_NE(session->transcript().find("Valintani :"), std::string::npos);
    EXPECT_EQ(session->transcript().find("\x1b["), std::string::npos) << session->transcript();

    // The viewer on its own says in one line that it cannot show a picture there.
    PtySession::Options options;
    options.arguments = { (folder.path / "share" / "kurvimestari" / "leima.pcx").string(), "5" };
    options.environment = folder.environment("vt52");
    PtySession viewer(VIEWER_PATH, options);
    EXPECT_EQ(viewer.waitForExit(), 1);
    EXPECT_EQ(viewer.transcript().rfind("pcxview: ", 0), 0u) << viewer.transcript();
    EXPECT_EQ(std::count(viewer.transcript().begin(), viewer.transcript().end(), '\n'), 1);
    EXPECT_EQ(viewer.transcript().find('\x1b'), std::string::npos) << viewer.transcript();
}

TEST_F(TerminalKindsTest, TheClosingScreenIsBlackWhereverTheGameDraws)
{
    auto session = start();
    ASSERT_TRUE(playToMainMenu(*session));
    session->type("q\r");
    ASSERT_EQ(session->waitForExit(), 0);
    const int titleRow = session->findRow("KURVIMESTARI '98 SW v1.0 THANKS FOR PLAYING !!!");
    ASSERT_NE(titleRow, 0);
    // A terminal with a white background must not show it beside the text or between rows.
    for (const int row : { titleRow - 2, titleRow }) {
        for (const int column : { 1, 80 }) {
            SCOPED_TRACE(std::to_string(row) + "," + std::to_string(column));
            const VTermScreenCell cell = session->cell(row, column);
            EXPECT_FALSE(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
        }
    }
    EXPECT_TRUE(session->penIsDefault());
}

TEST_F(TerminalKindsTest, APictureIsOnBlackWhereverItLeavesMargins)
{
    // A terminal whose own background is white must not show it around a picture.
    installViewer();
    PtySession::Options options;
    options.arguments = { (folder.path / "share" / "kurvimestari" / "kansi.pcx").string(), "5" };
    options.environment = folder.environment("xterm-256color");
    PtySession viewer(VIEWER_PATH, options);
    ASSERT_TRUE(viewer.waitFor(
        [&] { return viewer.alternateScreen() && viewer.transcript().size() > 2000; }));
    viewer.waitUntilQuiet();
    int defaultCells = 0;
    for (int row = 1; row <= viewer.rows(); ++row)
        for (int column = 1; column <= viewer.columns(); ++column) {
            const VTermScreenCell cell = viewer.cell(row, column);
            defaultCells += VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) ? 1 : 0;
        }
    EXPECT_EQ(defaultCells, 0);
}

TEST_F(TerminalKindsTest, ALatinOneSessionGetsItsOwnCharacters)
{
    // A Finnish console of old: the whole session in ISO-8859-1, the locale made for the test.
    const std::filesystem::path locales = folder.path / "locales";
    if (!makeLatinOneLocale(locales))
        GTEST_SKIP() << "localedef cannot make fi_FI.ISO-8859-1 here";
    installViewer();
    PtySession::Options options;
    options.environment = folder.environment("xterm-256color", "fi_FI.ISO-8859-1");
    options.environment.push_back("LOCPATH=" + locales.string());
    options.folder = folder.path.string();
    PtySession session(game.string(), options);
    const auto shown = [&](const std::string& bytes) {
        return session.transcript().find(bytes) != std::string::npos;
    };

    // The emulator reads UTF-8, so what the game sends is looked for as bytes.
    const std::string namePrompt = "Annappa nimi (max. 20 merkki\xe4)";
    for (int key = 0; key < 8; ++key) {
        session.waitUntilQuiet(500ms, 10s); // a picture, or the credits, waiting for a key
        if (shown(namePrompt))
            break;
        session.type(" ");
    }
    ASSERT_TRUE(session.waitFor([&] { return shown(namePrompt); })) << session.transcript();
    session.type("M\xe4tti\r");
    EXPECT_TRUE(session.waitFor([&] {
        const std::size_t greeting = session.transcript().find("Valitse, herra ");
        return greeting != std::string::npos
            && session.transcript().find("M\xe4tti", greeting) != std::string::npos;
    })) << session.transcript();
    // No UTF-8 anywhere: no letter, line or block in it, the pictures' included.
    EXPECT_FALSE(shown("\xc3\xa4")) << session.transcript();
    EXPECT_FALSE(shown("\xe2\x94")) << session.transcript();
    EXPECT_FALSE(shown("\xe2\x96")) << session.transcript();
}

// Where the type can give its own cursor colour back, the cursor is coloured to show on the
// game's black while the game runs, and the terminal's own is back however the game ends; a
// type that cannot is left with its own all along.
TEST_F(TerminalKindsTest, TheCursorShowsOnBlackAndGetsItsOwnColourBack)
{
    struct Case {
        std::string term;
        bool byTerm; // ended by SIGTERM rather than by quitting
        bool coloured;
    };
    // Ended by a signal, the game is kept for next time: that one comes last.
    const Case cases[] = {
        { "xterm-256color", false, true },
        { "tmux-256color", false, true },
        { "screen", false, false },
        { "xterm-256color", true, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term + (c.byTerm ? ", SIGTERM" : ", quit"));
        auto session = start(c.term);
        ASSERT_TRUE(playToMainMenu(*session));
        EXPECT_EQ(
            session->transcript().find("\x1b]12;#aaaaaa\x07") != std::string::npos, c.coloured);
        if (c.byTerm) {
            ::kill(session->pid(), SIGTERM);
            EXPECT_EQ(session->waitForExit(), 128 + SIGTERM);
        } else {
            session->type("q\r");
            EXPECT_EQ(session->waitForExit(), 0);
        }
        const std::string& sent = session->transcript();
        const std::size_t set = sent.rfind("\x1b]12;"), reset = sent.rfind("\x1b]112\x07");
        if (c.coloured) {
            ASSERT_NE(reset, std::string::npos);
            EXPECT_GT(reset, set);
        } else {
            EXPECT_EQ(set, std::string::npos);
            EXPECT_EQ(reset, std::string::npos);
        }
    }
}
