#include "i18n/Language.h"

#include "PtySession.h"
#include "TestFolder.h"
#include "i18n/Translate.h"

#include <gtest/gtest.h>

namespace {

// The English texts are looked up in the game's own catalogue, so that the test checks that
// the game shows its translations, not what they say.
std::string english(std::string_view finnish)
{
    setLanguage(Language::English);
    std::string text(tr(finnish));
    setLanguage(Language::Finnish);
    return text;
}

std::string trimmed(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

// The English game on a real terminal, chosen by the option or the environment: its questions,
// the main menu and the way out, and the Finnish texts nowhere.
TEST(Language, TheEnglishGameFromTheCommandLineOrTheEnvironment)
{
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;
    };
    const Case cases[] = {
        { { "--language", "en" }, {} },
        { {}, { "KURVIMESTARI_LANGUAGE=en" } },
    };
    const std::string namePrompt = trimmed(english("Annappa nimi (max. 20 merkkiä) "));
    const std::string menuPrompt = trimmed(english("Valintani : "));
    const std::string quit = english(" Q. LOPETA PELAAMINEN");
    ASSERT_NE(namePrompt, "Annappa nimi (max. 20 merkkiä)");
    ASSERT_NE(quit, " Q. LOPETA PELAAMINEN");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        // The game alone in a folder, with no viewer beside it, so that no picture comes first.
        TestFolder folder;
        const std::filesystem::path game = folder.path / "bin" / "kurvimestari";
        std::filesystem::copy_file(GAME_PATH, game);
        PtySession::Options options;
        options.arguments = c.arguments;
        options.environment = folder.environment();
        options.environment.insert(
            options.environment.end(), c.environment.begin(), c.environment.end());
        options.folder = folder.path.string();
        PtySession session(game.string(), options);
        ASSERT_TRUE(session.waitFor([&] { return !session.rowText(22).empty(); }, 20s));
        session.waitUntilQuiet();
        session.type(" ");
        ASSERT_TRUE(session.waitForText(namePrompt, 20s));
        session.type("Sanna\r");
        ASSERT_TRUE(session.waitForText(trimmed(english("VALINTASI: ")), 20s));
        session.type("1\r");
        ASSERT_TRUE(session.waitForRow(15, "?", 20s));
        session.type("1\r");
        ASSERT_TRUE(session.waitFor([&] { return session.findRow("?") == 0; }, 20s));
        session.waitUntilQuiet();
        session.type(" ");
        ASSERT_TRUE(session.waitForText(menuPrompt, 20s));
        EXPECT_NE(session.findRow(quit), 0);
        EXPECT_EQ(session.findRow(" Q. LOPETA PELAAMINEN"), 0);
        session.type("q\r");
        EXPECT_EQ(session.waitForExit(20s), 0);
    }
}
