#include "GamePlay.h"
#include "PtySession.h"
#include "TestFolder.h"

#include <gtest/gtest.h>

// How the game treats the terminal itself: its modes, and terminals of other kinds and sizes.

namespace {

struct TerminalKindsTest : ::testing::Test {
    TerminalKindsTest()
    {
        std::filesystem::copy_file(GAME_PATH, game);
        std::filesystem::permissions(game, std::filesystem::perms::owner_all);
    }

    std::unique_ptr<PtySession> start(const std::string& term = "xterm-256color")
    {
        PtySession::Options options;
        options.environment = folder.environment(term);
        options.folder = folder.path.string();
        return std::make_unique<PtySession>(game.string(), options);
    }

    TestFolder folder;
    std::filesystem::path game = folder.path / "bin" / "kurvimestari";
};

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
