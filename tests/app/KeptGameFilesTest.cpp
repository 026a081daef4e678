#include "app/KeptGameFiles.h"

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct KeptGameFilesTest : ::testing::Test {
    KeptGameFilesTest()
    {
        std::string pattern = (fs::temp_directory_path() / "kurvimestari-kept-XXXXXX").string();
        home = ::mkdtemp(pattern.data());
        folder = home / "state" / "kurvimestari";
    }
    ~KeptGameFilesTest() override { fs::remove_all(home); }

    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path home;
    fs::path folder;
};

GameState gameOf(const std::string& manager, float day)
{
    GameState state = newGameState();
    state.managerName = manager;
    state.teamName = "Talli Cool";
    state.teamListName = "Talli Cool";
    state.day = day;
    return state;
}

mode_t modeOf(const fs::path& path)
{
    struct stat status { };
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

void setModified(const fs::path& file, int secondsAgo)
{
    const timeval now { std::time(nullptr) - secondsAgo, 0 };
    const timeval times[2] = { now, now };
    ASSERT_EQ(::lutimes(file.c_str(), times), 0) << file;
}

} // namespace

TEST(KeptGameFolder, FollowsTheStateHomeThenHome)
{
    struct Case {
        const char* stateHome;
        const char* home;
        fs::path folder;
    };
    const Case cases[] = {
        { "/x/state", "/home/p", "/x/state/kurvimestari" },
        { nullptr, "/home/p", "/home/p/.local/state/kurvimestari" },
        { "", "/home/p", "/home/p/.local/state/kurvimestari" },
        { "relative/state", "/home/p", "/home/p/.local/state/kurvimestari" },
        { nullptr, nullptr, "" },
        { nullptr, "relative", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stateHome ? c.stateHome : "(unset)") + " "
            + (c.home ? c.home : "(unset)"));
        EXPECT_EQ(keptGameFolder(c.stateHome, c.home), c.folder);
    }
}

TEST_F(KeptGameFilesTest, KeepsEachGameOwnerOnlyAndTheNewestComesFirst)
{
    std::string failure;
    ASSERT_TRUE(keepGame(folder, gameOf("Ensimmäinen", 2), failure)) << failure;
    ASSERT_TRUE(keepGame(folder, gameOf("Toinen", 4), failure)) << failure;
    EXPECT_EQ(modeOf(home / "state"), 0700u);
    EXPECT_EQ(modeOf(folder), 0700u);
    const std::vector<std::string> files = names();
    ASSERT_EQ(files.size(), 2u)
        << "a second game must not replace the first, nor leave a temporary";
    for (const std::string& name : files) {
        EXPECT_TRUE(name.ends_with(".kept")) << name;
        EXPECT_EQ(modeOf(folder / name), 0600u) << name;
    }

    // The newest by its time, whatever the names say.
    setModified(folder / files[0], 20);
    setModified(folder / files[1], 10);
    FoundKeptGame found = findKeptGame(folder);
    ASSERT_TRUE(found.kept.game);
    EXPECT_EQ(found.file, folder / files[1]);
    const std::string newest = found.kept.game->managerName;
    fs::remove(found.file);
    found = findKeptGame(folder);
    ASSERT_TRUE(found.kept.game);
    EXPECT_NE(found.kept.game->managerName, newest);
    fs::remove(found.file);
    // A name that begins with a dot is a game still being written.
    std::ofstream(folder / ".peli.kept") << keptGameText(gameOf("Kesken", 1));
    EXPECT_FALSE(findKeptGame(folder).kept.game);
    EXPECT_TRUE(findKeptGame(folder).kept.problem.empty());
    EXPECT_EQ(names(), std::vector<std::string> { ".peli.kept" });
    EXPECT_TRUE(findKeptGame(home / "missing").kept.problem.empty());
}

// Two games started at once must not both go on with the same kept game.
TEST_F(KeptGameFilesTest, AGameOfferedByAnotherStartIsPassedOver)
{
    std::string failure;
    ASSERT_TRUE(keepGame(folder, gameOf("Vanhempi", 2), failure)) << failure;
    ASSERT_TRUE(keepGame(folder, gameOf("Uudempi", 4), failure)) << failure;
    const std::vector<std::string> files = names();
    ASSERT_EQ(files.size(), 2u);
    setModified(folder / files[0], 20);
    setModified(folder / files[1], 10);

    FoundKeptGame first = findKeptGame(folder);
    ASSERT_TRUE(first.kept.game);
    EXPECT_EQ(first.file, folder / files[1]);
    const FoundKeptGame second = findKeptGame(folder);
    ASSERT_TRUE(second.kept.game);
    EXPECT_EQ(second.file, folder / files[0]);
    const FoundKeptGame third = findKeptGame(folder);
    EXPECT_FALSE(third.kept.game);
    EXPECT_TRUE(third.kept.problem.empty()) << "a game on offer elsewhere is no fault";

    // A start that ends without an answer leaves its game for the next start.
    first = {};
    const FoundKeptGame again = findKeptGame(folder);
    ASSERT_TRUE(again.kept.game);
    EXPECT_EQ(again.file, folder / files[1]);
    EXPECT_EQ(names(), files) << "nothing set aside";
}

TEST_F(KeptGameFilesTest, AFolderThatCannotBeMadeKeepsNothing)
{
    std::string failure;
    for (const fs::path& blocked : { home / "state", folder }) {
        SCOPED_TRACE(blocked);
        fs::create_directories(blocked.parent_path());
        std::ofstream(blocked) << "a file where the folder should be";
        EXPECT_FALSE(keepGame(folder, gameOf("Testaaja", 1), failure));
        EXPECT_NE(failure.find(folder.string() + ": Not a directory"), std::string::npos)
            << failure;
        fs::remove_all(home / "state");
    }
    EXPECT_FALSE(keepGame({}, gameOf("Testaaja", 1), failure));
}

TEST_F(KeptGameFilesTest, TheGamesOwnFolderIsMadeOwnerOnlyIfItWasNot)
{
    fs::create_directories(folder);
    ::chmod(folder.c_str(), 0755);
    std::string failure;
    ASSERT_TRUE(keepGame(folder, gameOf("Testaaja", 1), failure)) << failure;
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST_F(KeptGameFilesTest, WhatCannotBeUsedIsSetAsideAndTold)
{
    const fs::path file = folder / "peli.kept";
    struct Case {
        std::string what;
        std::function<void()> make;
        std::string reason;
    };
    const Case cases[] = {
        { "garbage",
            [&] {
                std::ofstream(file) << "\x7F"
                                       "ELF\x02\x01\x01";
            },
            "tiedosto ei ole Kurvimestarin tallenne" },
        { "megabytes",
            [&] {
                std::ofstream(file)
                    << keptGameText(gameOf("Testaaja", 1)) << std::string(2 << 20, ' ');
            },
            "tiedosto on aivan liian suuri" },
        { "a folder", [&] { fs::create_directory(file); }, "se ei ole tavallinen tiedosto" },
        { "a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
            "se ei ole tavallinen tiedosto" },
        { "a link", [&] { fs::create_symlink("/etc/passwd", file); },
            "se ei ole tavallinen tiedosto" },
        { "unreadable",
            [&] {
                std::ofstream(file) << "x";
                fs::permissions(file, fs::perms::none);
            },
            "tiedostoa ei voi lukea" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.what == "unreadable" && ::geteuid() == 0)
            continue; // root reads it all the same
        fs::remove_all(folder);
        fs::create_directories(folder);
        c.make();
        const FoundKeptGame found = findKeptGame(folder);
        EXPECT_FALSE(found.kept.game);
        EXPECT_EQ(found.kept.problem, "Kesken jäänyttä peliä ei voi jatkaa: " + c.reason + ".");
        EXPECT_EQ(names(), std::vector<std::string> { "peli.kept.bad" });
        // Set aside, it is not read again: the next start is a plain new game.
        EXPECT_TRUE(findKeptGame(folder).kept.problem.empty());
    }
}
