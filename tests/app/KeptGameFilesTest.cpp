#include "app/KeptGameFiles.h"

#include "app/StepLoop.h"
#include "base/Utf8.h"
#include "console/Screen.h"
#include "i18n/Language.h"
#include "support/HeadlessBackend.h"
#include "support/LanguageScope.h"
#include "support/StateFolderTest.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Every flush to disk in this test program is seen here before it is done, so that a test can
// tell whether a kept game reached the disk before its name did.
namespace {
struct Flush {
    dev_t device;
    ino_t inode;
    bool folder;
};
std::vector<Flush> flushes;
// Run at the flush of a file's text, as a keep stands between writing and renaming.
std::function<void()> beforeFileFlush;
// Run before a lock is tried without waiting, as a start stands between opening and claiming.
std::function<void()> beforeTriedLock;

int recordFlush(int fd, long call)
{
    struct stat status { };
    if (::fstat(fd, &status) == 0)
        flushes.push_back({ status.st_dev, status.st_ino, S_ISDIR(status.st_mode) });
    if (beforeFileFlush && !S_ISDIR(status.st_mode))
        std::exchange(beforeFileFlush, nullptr)();
    return static_cast<int>(::syscall(call, fd));
}
} // namespace

extern "C" int flock(int fd, int operation)
{
    if (beforeTriedLock && (operation & LOCK_NB) != 0)
        std::exchange(beforeTriedLock, nullptr)();
    return static_cast<int>(::syscall(SYS_flock, fd, operation));
}

extern "C" int fsync(int fd)
{
    return recordFlush(fd, SYS_fsync);
}

extern "C" int fdatasync(int fd)
{
    return recordFlush(fd, SYS_fdatasync);
}

namespace fs = std::filesystem;

namespace {

using KeptGameFilesTest = StateFolderTest;

GameState gameOf(const std::string& manager, float day)
{
    GameState state = newGameState();
    state.managerName = manager;
    state.teamName = "Talli Cool";
    state.day = day;
    return state;
}

mode_t modeOf(const fs::path& path)
{
    struct stat status { };
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

struct stat statusOf(const fs::path& path)
{
    struct stat status { };
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status;
}

// The problem line a start shows for `reason`.
std::string problem(const std::string& reason)
{
    return "Kesken jäänyttä peliä ei voi jatkaa: " + reason + ".";
}

// The id of a process that has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Runs `run` in a child process, after `prepare` there, and returns what `run` returned; nothing
// when `prepare` found that what it makes cannot be made here (it returns false).
std::optional<std::string> inChildProcess(
    const std::function<bool()>& prepare, const std::function<std::string()>& run)
{
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        if (!prepare())
            ::_exit(3);
        const std::string answer = run();
        const bool sent
            = ::write(pipe[1], answer.data(), answer.size()) == static_cast<ssize_t>(answer.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(pipe[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t count; (count = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        answer.append(buffer, static_cast<std::size_t>(count));
    ::close(pipe[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        return std::nullopt;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    return answer;
}

// Runs `run` in a child process that cannot write where its owner has no right to: as root, a
// child as nobody, given the tree under `home` first. What `run` returns comes back.
std::string asPlainUser(const fs::path& home, const std::function<std::string()>& run)
{
    constexpr uid_t nobody = 65534;
    if (::geteuid() == 0) {
        EXPECT_EQ(::chown(home.c_str(), nobody, nobody), 0);
        for (const auto& entry : fs::recursive_directory_iterator(home))
            EXPECT_EQ(::lchown(entry.path().c_str(), nobody, nobody), 0) << entry.path();
    }
    const std::optional<std::string> answer = inChildProcess(
        [] { return ::geteuid() != 0 || (::setgid(nobody) == 0 && ::setuid(nobody) == 0); }, run);
    EXPECT_TRUE(answer) << "could not become nobody";
    return answer.value_or("");
}

// Runs `run` in a child process with a mount namespace of its own, in which `place` is a small
// disk holding an empty kurvimestari folder: filled to its last block if `full`, then made
// read-only if `readOnly`. Nothing when mounts cannot be made here (not root); else what `run`
// returned.
enum class Disk { Room, Full, ReadOnly };
std::optional<std::string> onASmallDisk(
    const fs::path& place, Disk disk, const std::function<std::string()>& run)
{
    return inChildProcess(
        [&] {
            fs::create_directories(place);
            if (::unshare(CLONE_NEWNS) != 0
                || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
                || ::mount("tmpfs", place.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
                return false;
            fs::create_directories(place / "kurvimestari");
            if (disk == Disk::Full) {
                std::ofstream filler(place / "filler");
                const std::string block(4096, 'x');
                while (filler.write(block.data(), block.size()) && filler.flush()) { }
            }
            return disk != Disk::ReadOnly
                || ::mount(nullptr, place.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        },
        run);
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
    found.remove();
    found = findKeptGame(folder);
    ASSERT_TRUE(found.kept.game);
    EXPECT_NE(found.kept.game->managerName, newest);
    found.remove();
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

// The text reaches the disk before any name shows it, and the name itself after.
TEST_F(KeptGameFilesTest, AKeptGameIsOnTheDiskBeforeItsName)
{
    flushes.clear();
    std::string failure;
    ASSERT_TRUE(keepGame(folder, gameOf("Testaaja", 1), failure)) << failure;
    ASSERT_EQ(names().size(), 1u);
    const struct stat file = statusOf(folder / names()[0]);
    const struct stat made = statusOf(folder);
    ASSERT_EQ(flushes.size(), 2u);
    EXPECT_FALSE(flushes[0].folder);
    EXPECT_EQ(flushes[0].device, file.st_dev);
    EXPECT_EQ(flushes[0].inode, file.st_ino);
    EXPECT_TRUE(flushes[1].folder);
    EXPECT_EQ(flushes[1].device, made.st_dev);
    EXPECT_EQ(flushes[1].inode, made.st_ino);
}

// Whatever stands where the game's folder should be, the game says in one line why it cannot
// use it, keeps nothing there and changes nothing of it, nor of what a link leads to.
TEST_F(KeptGameFilesTest, AFolderThatCannotBeUsedIsToldAndLeftAsItWas)
{
    const fs::path elsewhere = home / "shared";
    struct Case {
        std::string what;
        std::function<void()> make;
        std::string keeping; // after the folder's name
        std::string finding;
    };
    const Case cases[] = {
        { "a file above it",
            [&] { std::ofstream(home / "state") << "a file where a folder should be"; },
            "se ei ole kansio", "sen kansion paikalla on muuta kuin kansio" },
        { "a file in its place",
            [&] {
                fs::create_directories(folder.parent_path());
                std::ofstream(folder) << "a file where the folder should be";
            },
            "se ei ole kansio", "sen kansion paikalla on muuta kuin kansio" },
        { "a link to a folder open to all",
            [&] {
                fs::create_directories(folder.parent_path());
                fs::create_directories(elsewhere);
                ::chmod(elsewhere.c_str(), 01777);
                std::ofstream(elsewhere / "peli.kept") << keptGameText(gameOf("Muu", 1));
                std::ofstream(elsewhere / ".peli-1-left") << "";
                fs::create_directory_symlink(elsewhere, folder);
            },
            "se on symbolinen linkki", "sen kansio on symbolinen linkki" },
        { "a link to nowhere",
            [&] {
                fs::create_directories(folder.parent_path());
                fs::create_directory_symlink(home / "missing", folder);
            },
            "se on symbolinen linkki", "sen kansio on symbolinen linkki" },
        { "another user's folder",
            [&] {
                fs::create_directories(folder);
                std::ofstream(folder / "peli.kept") << keptGameText(gameOf("Muu", 1));
                ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
            },
            "se on toisen käyttäjän kansio", "sen kansio on toisen käyttäjän" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.what == "another user's folder" && ::geteuid() != 0)
            continue; // only root can give a folder away
        fs::remove_all(home / "state");
        fs::remove_all(elsewhere);
        c.make();
        std::vector<std::pair<fs::path, struct stat>> before;
        for (const auto& entry : fs::recursive_directory_iterator(home))
            before.emplace_back(entry.path(), statusOf(entry.path()));

        const FoundKeptGame found = findKeptGame(folder);
        EXPECT_FALSE(found.kept.game);
        EXPECT_EQ(found.kept.problem, problem(c.finding));
        {
            const LanguageScope english(Language::English);
            const std::string translated = findKeptGame(folder).kept.problem;
            EXPECT_LE(characterCount(translated), static_cast<std::size_t>(screenColumns - 1))
                << translated;
        }
        std::string failure;
        EXPECT_FALSE(keepGame(folder, gameOf("Testaaja", 1), failure));
        EXPECT_EQ(failure, folder.string() + ": " + c.keeping);

        std::size_t after = 0;
        for (const auto& entry : fs::recursive_directory_iterator(home)) {
            const auto was = std::find_if(before.begin(), before.end(),
                [&](const auto& old) { return old.first == entry.path(); });
            ASSERT_NE(was, before.end()) << "made " << entry.path();
            const struct stat now = statusOf(entry.path());
            EXPECT_EQ(now.st_mode, was->second.st_mode) << entry.path();
            EXPECT_EQ(now.st_ino, was->second.st_ino) << entry.path();
            ++after;
        }
        EXPECT_EQ(after, before.size()) << "something removed";
    }
}

TEST_F(KeptGameFilesTest, NoFailureLeftUntold)
{
    std::string failure;
    EXPECT_FALSE(keepGame({}, gameOf("Testaaja", 1), failure));
    EXPECT_EQ(failure, "sille ei ole kansiota (HOME puuttuu)");
    GameState unreachable = gameOf("Testaaja", 1);
    unreachable.day = 0.5f;
    EXPECT_FALSE(keepGame(folder, unreachable, failure)) << "the reader would refuse it";
    EXPECT_EQ(failure, "siinä on lukuja, joihin peli ei päädy");
    EXPECT_FALSE(fs::exists(folder));
    // In the game's language.
    LanguageScope english(Language::English);
    fs::create_directories(folder.parent_path());
    fs::create_directory_symlink(home, folder);
    EXPECT_FALSE(keepGame(folder, gameOf("Testaaja", 1), failure));
    EXPECT_EQ(failure, folder.string() + ": it is a symbolic link");
}

// The folders the game makes are its own; one already there keeps the mode it has.
TEST_F(KeptGameFilesTest, AFolderAlreadyThereKeepsItsMode)
{
    for (const mode_t mode : { 0755, 01777, 0700 }) {
        SCOPED_TRACE(mode);
        fs::remove_all(home / "state");
        fs::create_directories(folder);
        ::chmod(folder.c_str(), mode);
        std::string failure;
        ASSERT_TRUE(keepGame(folder, gameOf("Testaaja", 1), failure)) << failure;
        EXPECT_EQ(modeOf(folder), mode);
    }
}

// A game offered from a folder that cannot be changed could never be taken out of it, and would
// come back at every start; a bad file could not be set aside, and would hide the older games.
// Each start says so once, offers none and changes nothing.
TEST_F(KeptGameFilesTest, AReadOnlyFolderOffersNothingAndSaysWhy)
{
    for (const bool newerBadFile : { false, true }) {
        SCOPED_TRACE(newerBadFile ? "a newer bad file" : "one good game");
        fs::remove_all(home / "state");
        std::string failure;
        ASSERT_TRUE(keepGame(folder, gameOf("Vanhempi", 2), failure)) << failure;
        setModified(folder / names()[0], 20);
        if (newerBadFile)
            std::ofstream(folder / "uusi.kept") << "newer and bad";
        std::ofstream(folder / ".peli-1-left") << "";
        const std::vector<std::string> files = names();
        ::chmod(folder.c_str(), 0500);
        const std::string answers = asPlainUser(home, [&] {
            std::string answers;
            for (int start = 0; start < 2; ++start) {
                const FoundKeptGame found = findKeptGame(folder);
                answers += (found.kept.game ? found.kept.game->managerName : "-") + "|"
                    + found.kept.problem + "\n";
                found.remove(); // as when the offer is answered
            }
            std::string failure;
            answers += keepGame(folder, gameOf("Testaaja", 1), failure) ? "kept" : failure;
            return answers;
        });
        const std::string once = "-|" + problem("sen kansioon ei voi kirjoittaa") + "\n";
        EXPECT_EQ(answers, once + once + folder.string() + ": siihen ei ole lupaa kirjoittaa");
        ::chmod(folder.c_str(), 0700);
        EXPECT_EQ(names(), files);
    }
}

// A bad file that cannot be set aside would be read first at every start: it is passed over,
// and the older game is offered.
TEST_F(KeptGameFilesTest, ABadFileThatStaysDoesNotHideAnOlderGame)
{
    std::string failure;
    ASSERT_TRUE(keepGame(folder, gameOf("Vanhempi", 2), failure)) << failure;
    setModified(folder / names()[0], 20);
    std::ofstream(folder / "uusi.kept") << "newer and bad";
    fs::create_directory(folder / "uusi.kept.bad");
    for (int taken = 2; taken <= 100; ++taken)
        fs::create_directory(folder / ("uusi.kept." + std::to_string(taken) + ".bad"));
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        FoundKeptGame found = findKeptGame(folder);
        ASSERT_TRUE(found.kept.game) << found.kept.problem;
        EXPECT_EQ(found.kept.game->managerName, "Vanhempi");
        if (start == 1)
            found.remove();
    }
    const FoundKeptGame last = findKeptGame(folder);
    EXPECT_FALSE(last.kept.game);
    EXPECT_EQ(last.kept.problem, problem("tiedosto ei ole Kurvimestarin tallenne"));
}

// A kill or a power cut while a game is kept leaves its hidden file. The next start leaves it
// where a running game may still be writing it; else a whole game in it is the newest copy and
// comes back (over the file it was to replace, if it names one), an empty one goes, and one
// half written is set aside and told.
TEST_F(KeptGameFilesTest, WhatAKeepLeftHalfDoneIsTakenUp)
{
    const std::string ended = std::to_string(endedProcess());
    const std::string running = std::to_string(::getpid());
    const std::string whole = keptGameText(gameOf("Uusin", 5));
    const std::string half = whole.substr(0, whole.size() / 2);
    struct Case {
        std::string what;
        std::string name;
        std::string text;
        std::vector<std::string> left; // where an older game, peli-vanha.kept, was beside it
        std::string offered; // the manager
        std::string problem;
    };
    const Case cases[] = {
        { "a whole game", ".peli-" + ended + "-1a2b3c4d", whole, { "*.kept", "peli-vanha.kept" },
            "Uusin", "" },
        { "a whole game for the older one's file", ".peli-" + ended + "-1a2b3c4d+peli-vanha.kept",
            whole, { "peli-vanha.kept" }, "Uusin", "" },
        { "half a game", ".peli-" + ended + "-1a2b3c4d", half,
            { "peli-" + ended + "-1a2b3c4d.bad", "peli-vanha.kept" }, "Vanha", "" },
        { "half a game, no game besides", ".peli-Xy12Ab", half, { "peli-Xy12Ab.bad" }, "",
            readKeptGame(half).problem },
        { "nothing written", ".peli-" + ended + "-1a2b3c4d", "", { "peli-vanha.kept" }, "Vanha",
            "" },
        { "a running game's", ".peli-" + running + "-0badf00d", whole,
            { ".peli-" + running + "-0badf00d", "peli-vanha.kept" }, "Vanha", "" },
        { "one held locked", ".peli-" + ended + "-locked", whole,
            { ".peli-" + ended + "-locked", "peli-vanha.kept" }, "Vanha", "" },
        { "a folder", ".peli-" + ended + "-folder", "",
            { ".peli-" + ended + "-folder", "peli-vanha.kept" }, "Vanha", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        if (!c.what.ends_with("no game besides")) {
            std::ofstream(folder / "peli-vanha.kept") << keptGameText(gameOf("Vanha", 2));
            setModified(folder / "peli-vanha.kept", 20);
        }
        if (c.what == "a folder") {
            fs::create_directory(folder / c.name);
        } else {
            std::ofstream(folder / c.name) << c.text;
        }
        const int held = ::open((folder / c.name).c_str(), O_RDONLY);
        ASSERT_GE(held, 0);
        if (c.what == "one held locked") {
            ASSERT_EQ(::flock(held, LOCK_EX), 0);
        }

        const FoundKeptGame found = findKeptGame(folder);
        ::close(held);
        EXPECT_EQ(found.kept.game ? found.kept.game->managerName : "", c.offered);
        EXPECT_EQ(found.kept.problem, c.problem);
        std::vector<std::string> left = names();
        for (std::string& name : left)
            if (name.ends_with(".kept") && name != "peli-vanha.kept")
                name = "*.kept";
        std::vector<std::string> expected = c.left;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected);
    }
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

// Whatever play makes of a kept game, even one hand-edited to the ends of every range, is a game
// that can be kept again and reads back as it was: the writer and the reader never part.
TEST(KeptGamePlay, WhateverPlayMakesOfAKeptGameIsKeptAgain)
{
    constexpr float most = std::numeric_limits<float>::max();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    const float ends[] = { most, -most, infinity, -infinity, std::nanf("") };
    // Answers that reach every screen: the menu's, the market's and sales' numbers, the keys
    // that go past a wait, and the cheats.
    const std::string answers[] = { "1\r", "2\r", "4\r", "5\r", "6\r", "7\r", " ", "1\r", "2\r",
        "3\r", "8\r", "kala\r", "lumi\r", "sauna\r", "\r" };
    struct Start {
        float number; // every number that may hold any float
        float money;
        float count; // drivers and cars
    };
    std::vector<Start> starts;
    for (const float end : ends)
        for (const float money : { end, 1e6f })
            for (const float count : { most, 1.0f })
                starts.push_back({ end, money, count });
    int totalPasses = 0;
    for (std::size_t at = 0; at < starts.size(); ++at) {
        const Start& start = starts[at];
        SCOPED_TRACE(testing::Message() << start.number << ", money " << start.money << ", "
                                        << start.count << " drivers and cars");
        GameState state = gameOf("Testaaja", 2);
        for (float* number : { &state.points, &state.experience, &state.enthusiasm,
                 &state.teamStrength, &state.winChance, &state.raceWins, &state.races,
                 &state.accidents, &state.invoicesReceived, &state.invoiceSlips,
                 &state.invoiceAmount, &state.fanLetters, &state.sabotageAgents })
            *number = start.number;
        state.money = start.money;
        state.drivers = state.cars = start.count;
        state.rivalPoints.fill(std::isfinite(start.number) ? start.number : 0);
        ASSERT_TRUE(canBeKept(state));

        HeadlessBackend backend;
        Console console { backend };
        ClockRandom random { at };
        std::mt19937 pick { static_cast<unsigned>(at) };
        std::string typing;
        int steps = 0;
        backend.setKeySource([&]() -> std::optional<Key> {
            if (steps > 300)
                return std::nullopt;
            if (typing.empty())
                typing = answers[pick() % std::size(answers)];
            const char c = typing.front();
            typing.erase(0, 1);
            return c == '\r' ? Key::enter() : Key::text(static_cast<unsigned char>(c));
        });
        int passes = 0;
        const auto afterStep = [&](Step, Step next) {
            ++steps;
            if (next != Step::MainLoopPass)
                return;
            ++passes;
            ASSERT_TRUE(canBeKept(state)) << "after step " << steps << ":\n" << keptGameText(state);
            const KeptGame read = readKeptGame(keptGameText(state));
            ASSERT_TRUE(read.game) << read.problem << "\n" << keptGameText(state);
            EXPECT_EQ(keptGameText(*read.game), keptGameText(state));
        };
        try {
            runGame(console, state, random, Step::MainLoopPass, afterStep);
        } catch (const InputClosed&) {
            // The keys ran out.
        }
        totalPasses += passes;
    }
    // Games deep in debt are dismissed at once, and huge teams' invoices soon bring them there;
    // the others play on.
    EXPECT_GT(totalPasses, 200);
}

// The game gone on with stays on the disk until it is kept again, over its own file, or ends:
// a keep that fails, or a kill before it, leaves the game as it was taken up.
TEST_F(KeptGameFilesTest, AGameGoneOnWithStaysUntilKeptOverIt)
{
    std::string failure;
    ASSERT_TRUE(keepGame(folder, gameOf("Testaaja", 2), failure)) << failure;
    const std::vector<std::string> kept = names();
    {
        const FoundKeptGame found = findKeptGame(folder);
        ASSERT_TRUE(found.kept.game);
        // Gone on with, and kept again.
        ASSERT_TRUE(keepGame(folder, gameOf("Testaaja", 4), failure, &found.lock)) << failure;
        EXPECT_EQ(names(), kept) << "kept over the file gone on with, nothing beside it";
    }
    FoundKeptGame found = findKeptGame(folder);
    ASSERT_TRUE(found.kept.game);
    EXPECT_EQ(found.kept.game->day, 4);
    found = {};

    // Kept again where it cannot be: the game as it was taken up is still there.
    ::chmod(folder.c_str(), 0500);
    const std::string answer = asPlainUser(home, [&] {
        std::string failure;
        const FoundKeptGame again = findKeptGame(folder);
        return keepGame(folder, gameOf("Testaaja", 5), failure, &again.lock) ? "kept" : failure;
    });
    ::chmod(folder.c_str(), 0700);
    for (const auto& entry : fs::recursive_directory_iterator(home))
        ASSERT_EQ(::lchown(entry.path().c_str(), ::geteuid(), ::getegid()), 0);
    EXPECT_EQ(answer, folder.string() + ": siihen ei ole lupaa kirjoittaa");
    found = findKeptGame(folder);
    ASSERT_TRUE(found.kept.game);
    EXPECT_EQ(found.kept.game->day, 4);

    // A file put at its name by hand meanwhile is the player's: neither kept over nor removed.
    fs::remove(folder / kept[0]);
    std::ofstream(folder / kept[0]) << keptGameText(gameOf("Varmuuskopio", 1));
    ASSERT_TRUE(keepGame(folder, gameOf("Testaaja", 6), failure, &found.lock)) << failure;
    found.remove();
    EXPECT_EQ(names().size(), 2u);
    EXPECT_EQ(readKeptGame(
                  std::string(
                      std::istreambuf_iterator<char>(std::ifstream(folder / kept[0]).rdbuf()), {}))
                  .game->managerName,
        "Varmuuskopio");
}

// Every reason is in the game's language, and a keep that fails names the folder, never a file
// already gone.
TEST_F(KeptGameFilesTest, EveryReasonIsInTheGamesLanguage)
{
    const fs::path disk = home / "disk";
    struct Case {
        std::string what;
        fs::path folder;
        std::optional<Disk> on;
        std::string finnish;
        std::string english;
    };
    const Case cases[] = {
        { "a name too long", home / std::string(300, 'x') / "kurvimestari", std::nullopt,
            "kansion nimi on liian pitkä", "the folder's name is too long" },
        { "a loop of links above it", home / "silmukka" / "kurvimestari", std::nullopt,
            "sen polussa on liian monta symbolista linkkiä",
            "there are too many symbolic links in its path" },
        { "a full disk", disk / "kurvimestari", Disk::Full, "levy on täynnä", "the disk is full" },
        { "a read-only disk", disk / "kurvimestari", Disk::ReadOnly, "levy on vain luettavissa",
            "the disk is read-only" },
    };
    fs::create_directory_symlink("silmukka", home / "silmukka");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto keep = [&] {
            std::string answer;
            for (const Language language : { Language::Finnish, Language::English }) {
                const LanguageScope scope(language);
                std::string failure;
                int error = 0;
                answer += keepGame(c.folder, gameOf("Testaaja", 1), failure, nullptr, &error)
                    ? "kept"
                    : failure;
                answer += error != 0 ? "|" : "|no error number";
                answer += "\n";
            }
            return answer;
        };
        const std::optional<std::string> answer
            = c.on ? onASmallDisk(disk, *c.on, keep) : std::optional<std::string>(keep());
        if (!answer)
            continue; // no mounts here
        EXPECT_EQ(*answer,
            c.folder.string() + ": " + c.finnish + "|\n" + c.folder.string() + ": " + c.english
                + "|\n");
    }
}

// A disk that could not take a game cut off is told at the start, as is a game cut off that
// could not be kept when no one was there to read why (once: the trace goes).
TEST_F(KeptGameFilesTest, AStartSaysWhatKeepingWillMeetAndWhatItMet)
{
    const fs::path disk = home / "disk";
    const fs::path onDisk = disk / "kurvimestari";
    const auto starts = [&] {
        std::string answer;
        for (int start = 0; start < 2; ++start)
            answer += findKeptGame(onDisk).kept.notice + "\n";
        return answer;
    };
    struct Case {
        std::string what;
        Disk disk;
        std::function<std::string()> run;
        std::string said;
    };
    const Case cases[] = {
        { "a full disk", Disk::Full, starts,
            "Jos peli katkeaa, sitä ei voi säästää: levy on täynnä.\n"
            "Jos peli katkeaa, sitä ei voi säästää: levy on täynnä.\n" },
        { "a read-only disk", Disk::ReadOnly, starts,
            "Jos peli katkeaa, sitä ei voi säästää: levy on vain luettavissa.\n"
            "Jos peli katkeaa, sitä ei voi säästää: levy on vain luettavissa.\n" },
        { "a game not kept on a full disk", Disk::Full,
            [&] {
                std::string failure;
                int error = 0;
                if (keepGame(onDisk, gameOf("Testaaja", 1), failure, nullptr, &error))
                    return std::string("kept");
                leaveUnkeptTrace(onDisk, error);
                fs::remove(disk / "filler"); // room again
                return starts();
            },
            "Edellistä peliä ei voitu säästää: levy on täynnä.\n\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<std::string> said = onASmallDisk(disk, c.disk, c.run);
        if (!said)
            GTEST_SKIP() << "no mounts here";
        EXPECT_EQ(*said, c.said);
    }
    EXPECT_EQ(findKeptGame(folder).kept.notice, "") << "a missing folder on a disk with room";
}

// A file set aside by an older version that refused one of its values comes back once a newer
// one reads it; one still bad stays aside.
TEST_F(KeptGameFilesTest, AFileSetAsideThatNowReadsComesBack)
{
    fs::create_directories(folder);
    std::ofstream(folder / "peli-1.kept.bad") << keptGameText(gameOf("Vanha", 2));
    std::ofstream(folder / "peli-2.kept.3.bad") << keptGameText(gameOf("Vanhempi", 2));
    std::ofstream(folder / "peli-3.kept.bad") << "still bad";
    setModified(folder / "peli-2.kept.3.bad", 30);
    FoundKeptGame found = findKeptGame(folder);
    ASSERT_TRUE(found.kept.game) << found.kept.problem;
    EXPECT_EQ(found.kept.game->managerName, "Vanha");
    EXPECT_EQ(
        names(), (std::vector<std::string> { "peli-1.kept", "peli-2.kept", "peli-3.kept.bad" }));
    found.remove();
    found = findKeptGame(folder);
    ASSERT_TRUE(found.kept.game) << found.kept.problem;
    EXPECT_EQ(found.kept.game->managerName, "Vanhempi");
}

// Runs `run` as another start would, in a process of its own, and waits for it: what it returns
// comes back. With `ownProcessIds`, in a process-id namespace of its own, where the game's
// process id is unknown (another container sharing the player's folder): the lock is all that
// tells it a game is still being written. Nothing when that cannot be made here.
std::optional<std::string> asAnotherStart(
    bool ownProcessIds, const std::function<std::string()>& run)
{
    return inChildProcess(
        [&] {
            if (!ownProcessIds)
                return true;
            if (::unshare(CLONE_NEWPID) != 0)
                return false;
            // The first process made after it is the first of the new namespace: it runs.
            const pid_t inside = ::fork();
            if (inside > 0) {
                int status = 0;
                ::waitpid(inside, &status, 0);
                ::_exit(WIFEXITED(status) ? WEXITSTATUS(status) : 5);
            }
            return true;
        },
        run);
}

// A start while a game is being kept, between its text and its name, leaves the temporary
// alone: its lock says so even where the process named in it cannot be seen.
TEST_F(KeptGameFilesTest, AGameBeingKeptIsLeftToItsKeeper)
{
    fs::create_directories(folder);
    std::optional<std::string> other;
    beforeFileFlush = [&] {
        other = asAnotherStart(true, [&] {
            const FoundKeptGame found = findKeptGame(folder);
            return found.kept.game ? found.kept.game->managerName : "-";
        });
    };
    std::string failure;
    const bool kept = keepGame(folder, gameOf("Testaaja", 3), failure);
    beforeFileFlush = nullptr;
    if (!other)
        GTEST_SKIP() << "no process-id namespace here";
    EXPECT_EQ(*other, "-") << "offered a game still being kept";
    EXPECT_TRUE(kept) << failure;
    ASSERT_EQ(names().size(), 1u);
    EXPECT_TRUE(names()[0].ends_with(".kept")) << names()[0];
}

// A game that another start took and removed between this start's listing and its claim is
// not offered again.
TEST_F(KeptGameFilesTest, AGameRemovedBeforeItIsClaimedIsNotOffered)
{
    std::string failure;
    ASSERT_TRUE(keepGame(folder, gameOf("Testaaja", 3), failure)) << failure;
    std::optional<std::string> other;
    beforeTriedLock = [&] {
        other = asAnotherStart(false, [&] {
            const FoundKeptGame found = findKeptGame(folder);
            found.remove(); // its player chose a new game
            return found.kept.game ? found.kept.game->managerName : "-";
        });
    };
    const FoundKeptGame found = findKeptGame(folder);
    beforeTriedLock = nullptr;
    EXPECT_EQ(other, "Testaaja");
    EXPECT_FALSE(found.kept.game) << "offered by both starts";
    EXPECT_TRUE(names().empty());
}
