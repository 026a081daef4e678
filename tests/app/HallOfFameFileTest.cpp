#include "app/HallOfFameFile.h"

#include "support/StateFolderTest.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using HallOfFameFileTest = StateFolderTest;

HallEntry entryOf(const std::string& manager, float money = 1000)
{
    HallEntry entry;
    entry.managerName = manager;
    entry.teamName = "Talli Cool";
    entry.difficulty = 3;
    entry.started = { 1, 1998 };
    entry.ended = { 5, 1999 };
    entry.seasons = 1;
    entry.money = money;
    entry.played = "2027-01-04";
    return entry;
}

std::string contentsOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

mode_t modeOf(const fs::path& path)
{
    struct stat status { };
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

std::vector<std::string> managersOf(const std::vector<HallEntry>& entries)
{
    std::vector<std::string> found;
    for (const HallEntry& entry : entries)
        found.push_back(entry.managerName);
    return found;
}

} // namespace

TEST_F(HallOfFameFileTest, EntersEveryGameOwnerOnlyInTheOrderTheyEnded)
{
    EXPECT_TRUE(readHallFile(folder).entries.empty()) << "no folder yet: an empty hall";
    const HallFile first = enterInHallFile(folder, entryOf("Eka"));
    EXPECT_EQ(first.failure, "");
    EXPECT_EQ(first.notice, "");
    const HallFile second = enterInHallFile(folder, entryOf("Toka"));
    EXPECT_EQ(managersOf(second.entries), (std::vector<std::string> { "Eka", "Toka" }));
    EXPECT_EQ(names(), std::vector<std::string> { "kunniagalleria" }) << "no temporary left";
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(folder / "kunniagalleria"), 0600u);
    EXPECT_EQ(readHallFile(folder).entries, second.entries);
    EXPECT_EQ(contentsOf(folder / "kunniagalleria"), hallText(second.entries));
}

// Two games ending at the same moment, each in a process of its own, many times over: every
// entry is there, none written over by the other game's.
TEST_F(HallOfFameFileTest, TwoGamesEndingAtOnceBothEnter)
{
    constexpr int entriesEach = 40;
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> children;
    for (const std::string manager : { "Eka", "Toka" }) {
        const pid_t child = ::fork();
        if (child == 0) {
            char go = 0;
            ::close(start[1]);
            if (::read(start[0], &go, 1) != 0)
                ::_exit(3);
            for (int i = 0; i < entriesEach; ++i)
                if (!enterInHallFile(folder, entryOf(manager, static_cast<float>(i)))
                         .failure.empty())
                    ::_exit(4);
            ::_exit(0);
        }
        children.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]); // both go at once
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const HallFile hall = readHallFile(folder);
    ASSERT_EQ(hall.failure, "");
    ASSERT_EQ(hall.entries.size(), 2u * entriesEach);
    for (const std::string manager : { "Eka", "Toka" }) {
        std::vector<float> money;
        for (const HallEntry& entry : hall.entries)
            if (entry.managerName == manager)
                money.push_back(entry.money);
        ASSERT_EQ(money.size(), static_cast<std::size_t>(entriesEach)) << manager;
        for (int i = 0; i < entriesEach; ++i)
            EXPECT_EQ(money[i], static_cast<float>(i)) << manager;
    }
}

// A hall that cannot be read is set aside whole, said once, and a new one begun; a second bad
// hall never takes the first one's place aside.
TEST_F(HallOfFameFileTest, ABadFileIsSetAsideSaidOnceAndNeverWrittenOver)
{
    const fs::path elsewhere = home / "elsewhere";
    struct Case {
        std::string what;
        std::function<void()> make;
        std::string problem;
        // Whether the hall is read by --scores, not entered by a game's end.
        bool shown;
    };
    const Case cases[] = {
        { "another file",
            [&] { std::ofstream(folder / "kunniagalleria") << "kurvimestari-kept-game=2\n"; },
            "tiedosto ei ole Kurvimestarin kunniagalleria", false },
        { "a broken entry",
            [&] {
                std::ofstream(folder / "kunniagalleria")
                    << hallText({ entryOf("Eka") }) << "managerName=x\n";
            },
            "rivi 3: riviltä puuttuu \"teamName=\"", true },
        { "a link to another file",
            [&] {
                std::ofstream(elsewhere) << hallText({ entryOf("Eka") });
                fs::create_symlink(elsewhere, folder / "kunniagalleria");
            },
            "se ei ole tavallinen tiedosto", false },
        { "a folder in its place", [&] { fs::create_directory(folder / "kunniagalleria"); },
            "se ei ole tavallinen tiedosto", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::remove_all(elsewhere);
        fs::create_directories(folder);
        c.make();
        const std::string before
            = fs::is_regular_file(fs::symlink_status(folder / "kunniagalleria"))
            ? contentsOf(folder / "kunniagalleria")
            : "";
        const std::string told = "Kunniagalleriaa ei voi lukea: " + c.problem
            + ". Se on nyt sivussa nimellä " + (folder / "kunniagalleria").string()
            + ".bad, ja uusi kunniagalleria alkaa.";
        const HallFile found
            = c.shown ? readHallFile(folder) : enterInHallFile(folder, entryOf("Uusi"));
        EXPECT_EQ(found.notice, told);
        EXPECT_EQ(found.failure, "");
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "kunniagalleria.bad")));
        if (!before.empty()) {
            EXPECT_EQ(contentsOf(folder / "kunniagalleria.bad"), before);
        }
        if (fs::exists(elsewhere)) {
            EXPECT_EQ(contentsOf(elsewhere), hallText({ entryOf("Eka") })) << "not followed";
        }

        // Said once: the next look finds the new hall, or none.
        const HallFile again = enterInHallFile(folder, entryOf("Toinen"));
        EXPECT_EQ(again.notice, "");
        EXPECT_EQ(again.failure, "");
        const std::vector<std::string> expected = c.shown
            ? std::vector<std::string> { "Toinen" }
            : std::vector<std::string> { "Uusi", "Toinen" };
        EXPECT_EQ(managersOf(again.entries), expected);

        // Another bad hall goes aside beside the first, which stays as it was.
        const std::string firstAside = fs::is_regular_file(folder / "kunniagalleria.bad")
            ? contentsOf(folder / "kunniagalleria.bad")
            : "";
        std::ofstream(folder / "kunniagalleria", std::ios::trunc) << "rikki\n";
        EXPECT_EQ(enterInHallFile(folder, entryOf("Kolmas")).notice,
            "Kunniagalleriaa ei voi lukea: tiedosto ei ole Kurvimestarin kunniagalleria. Se on nyt "
            "sivussa nimellä "
                + (folder / "kunniagalleria.2.bad").string() + ", ja uusi kunniagalleria alkaa.");
        EXPECT_EQ(contentsOf(folder / "kunniagalleria.2.bad"), "rikki\n");
        if (!firstAside.empty()) {
            EXPECT_EQ(contentsOf(folder / "kunniagalleria.bad"), firstAside);
        }
    }
}

// The folder's own rules are the kept games' (app/StateFolder): a link in its place is not
// followed, and nothing is written through it.
TEST_F(HallOfFameFileTest, AFolderThatIsALinkTakesNothing)
{
    const fs::path elsewhere = home / "shared";
    fs::create_directories(elsewhere);
    fs::create_directories(folder.parent_path());
    fs::create_directory_symlink(elsewhere, folder);
    const HallFile entered = enterInHallFile(folder, entryOf("Eka"));
    EXPECT_EQ(entered.failure, folder.string() + ": se on symbolinen linkki");
    EXPECT_EQ(readHallFile(folder).failure, folder.string() + ": se on symbolinen linkki");
    EXPECT_TRUE(fs::is_empty(elsewhere));
}
