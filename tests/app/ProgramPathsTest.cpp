/*
 * Builds small folder trees and checks which picture viewer and which picture folder
 * locatePictures chooses from the game's folder and a system folder. The table test gives each row
 * its own TestFolder, so a viewer laid down for one row cannot satisfy the next. The other test
 * covers a viewer that exists but lacks execute permission.
 */
#include "app/ProgramPaths.h"

#include "terminal/TestFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

struct Layout {
    const char* name;
    const char* game; // the game's folder, from the test folder
    std::vector<const char*> viewers; // executable files laid down
    // An empty list means no picture folder exists at all; such rows still expect
    // ../share/kurvimestari, the fallback.
    std::vector<const char*> pictureFolders;
    const char* expectedViewer; // from the test folder, or a bare name
    const char* expectedPictures; // from the game's folder
};

// The build tree, an install to a prefix, Debian's games layout, and the fallbacks.
const Layout layouts[] = {
    { "build tree", "build/bin", { "build/bin/pcxview" }, { "build/share/kurvimestari" },
        "build/bin/pcxview", "../share/kurvimestari" },
    { "prefix install", "opt/bin", { "opt/libexec/kurvimestari/pcxview" },
        { "opt/share/kurvimestari" }, "opt/bin/../libexec/kurvimestari/pcxview",
        "../share/kurvimestari" },
    { "games layout", "usr/games", { "usr/libexec/kurvimestari/pcxview" },
        { "usr/share/games/kurvimestari" }, "usr/games/../libexec/kurvimestari/pcxview",
        "../share/games/kurvimestari" },
    { "beside the game first", "opt/bin",
        { "opt/bin/pcxview", "opt/libexec/kurvimestari/pcxview", "system/pcxview" },
        { "opt/share/kurvimestari", "opt/share/games/kurvimestari" }, "opt/bin/pcxview",
        "../share/kurvimestari" },
    { "the system's helper", "opt/bin", { "system/pcxview" }, {}, "system/pcxview",
        "../share/kurvimestari" },
    { "nothing found", "opt/bin", {}, {}, "pcxview", "../share/kurvimestari" },
};

TEST(ProgramPaths, FindsTheViewerAndPicturesOfEachLayout)
{
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        TestFolder folder;
        const std::filesystem::path game = folder.path / layout.game;
        std::filesystem::create_directories(game);
        // Exists in each layout, but holds a viewer only where the row lists system/pcxview.
        std::filesystem::create_directories(folder.path / "system");
        for (const char* viewer : layout.viewers) {
            std::filesystem::create_directories((folder.path / viewer).parent_path());
            folder.writeScript(viewer, "#!/bin/sh\n");
        }
        for (const char* pictures : layout.pictureFolders)
            std::filesystem::create_directories(folder.path / pictures);

        const PictureLocation location
            = locatePictures(game.string(), (folder.path / "system").string());
        // The bare name must stay bare, since it is the answer when no viewer is found; other rows
        // get the test folder in front. Wrapping the name in std::string compares the text, not
        // the pointers.
        const std::string expectedViewer = std::string(layout.expectedViewer) == "pcxview"
            ? "pcxview"
            : (folder.path / layout.expectedViewer).string();
        // Compared as text, so the ".." in opt/bin/../libexec must come back unresolved.
        EXPECT_EQ(location.viewer, expectedViewer);
        EXPECT_EQ(location.folder, (game / layout.expectedPictures).string());
    }
}

TEST(ProgramPaths, AViewerThatCannotRunIsPassedOver)
{
    TestFolder folder;
    std::filesystem::create_directories(folder.path / "bin");
    // A stream creates the file without execute permission, so it sits beside the game, where a
    // viewer is looked for first, yet cannot be run. The folder "none" is never created, which
    // leaves only the bare name.
    std::ofstream(folder.path / "bin/pcxview") << "not a program\n";
    const PictureLocation location
        = locatePictures((folder.path / "bin").string(), (folder.path / "none").string());
    EXPECT_EQ(location.viewer, "pcxview");
}

} // namespace
