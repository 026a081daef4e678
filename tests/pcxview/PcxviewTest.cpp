/*
 * Starts the pcxview program as a child process in many ways and checks its exit status, its empty
 * stdout and its single line on stderr. The fixture gives the test a scratch folder that holds
 * both the sample files and the child's captured output. The test first writes the good, damaged
 * and odd files, then walks a table of argument lists, and run() spawns the viewer for each row,
 * waits with a deadline and returns what it left behind. No row expects success: the table pairs
 * status 2 with wrong arguments and status 1 with an unusable file or the lack of a terminal.
 */
#include "base/Pcx.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

struct Finished {
    // Stays -1 when the viewer could not be spawned, and is set to -1 when a signal ended it. A
    // normal exit gives 0 to 255, so the two cannot be confused.
    int exitStatus = -1;
    std::string out;
    std::string err;
};

std::string readAll(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The tests run the viewer itself, as the game does, with no terminal on any of its streams.
struct PcxviewTest : ::testing::Test {
    // The process id keeps test programs running at the same time out of each other's files.
    std::filesystem::path folder
        = std::filesystem::temp_directory_path() / ("pcxview-test-" + std::to_string(::getpid()));

    void SetUp() override { std::filesystem::create_directories(folder); }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string writePicture(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        const std::filesystem::path path = folder / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a viewer can open the file. An empty vector leaves an empty file.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return path.string();
    }

    Finished run(const std::vector<std::string>& arguments)
    {
        const std::string outPath = (folder / "out").string();
        const std::string errPath = (folder / "err").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        // Both output files are reused by the next run in the same test, so O_TRUNC is needed to
        // keep an earlier row's text out of a later result.
        posix_spawn_file_actions_addopen(
            &actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(
            &actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // The array only borrows the strings' memory, so `arguments` must outlive the spawn. It
        // starts with the program's own path and must end with a null pointer.
        std::vector<char*> argv { const_cast<char*>(PCXVIEW_PATH) };
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);

        // Without the player's choice of pictures, which could turn them off.
        std::vector<char*> environment;
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (!std::string_view(*variable).starts_with("KURVIMESTARI_PICTURES="))
                environment.push_back(*variable);
        }
        environment.push_back(nullptr);

        Finished result;
        pid_t child = 0;
        const int spawned
            = posix_spawn(&child, PCXVIEW_PATH, &actions, nullptr, argv.data(), environment.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            return result;
        // A viewer stuck on a file is stopped, and the case fails on its status.
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // WNOHANG makes waitpid return 0 while the child still runs, so the loop polls about every
        // 10 ms for up to 10 seconds. After a kill, the blocking waitpid collects the child and
        // its status.
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A killed viewer has no exit code, and the -1 it gets matches neither 1 nor 2 in the
        // table.
        result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readAll(outPath);
        result.err = readAll(errPath);
        return result;
    }
};

} // namespace

TEST_F(PcxviewTest, AnswersEachWayOfBeingStarted)
{
    Picture picture;
    picture.width = 8;
    picture.height = 8;
    picture.pixels.assign(64, 1);
    const std::string good = writePicture("good.pcx", encodePcx(picture, eightBit));
    std::vector<std::uint8_t> headerOnly = encodePcx(picture, sixteenColourPlanar);
    // A PCX header is 128 bytes long, so this keeps the whole header and drops all the pixel data.
    headerOnly.resize(128);
    const std::string broken = writePicture("broken.pcx", headerOnly);
    const std::string missing = (folder / "missing.pcx").string();
    const std::string empty = writePicture("empty.pcx", {});
    const std::string text = writePicture("text.pcx", { 'G', 'I', 'F', '8', '9', 'a' });
    const std::string fifo = (folder / "fifo.pcx").string();
    // Opening a FIFO for reading normally blocks until someone writes to it. A viewer that opened
    // this one without checking its type would hang until the deadline in run().
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string folderAsPicture = (folder / "folder.pcx").string();
    std::filesystem::create_directory(folderAsPicture);
    // Sparse, so that it takes no room on the disk.
    const std::string huge = writePicture("huge.pcx", {});
    // One byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(huge, maxPcxFileSize + 1);

    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        int exitStatus;
        const char* err; // a part of the one line on stderr
    };
    // The last row passes a good picture and a valid time, so it gets through the argument and
    // file checks and fails only because no stream is a terminal.
    const Case cases[] = {
        { "no arguments", {}, 2, "usage: pcxview FILE SECONDS" },
        { "no time", { good }, 2, "usage" },
        { "one too many", { good, "5", "6" }, 2, "usage" },
        { "time not a number", { good, "viisi" }, 2, "usage" },
        { "negative time", { good, "-1" }, 2, "usage" },
        { "time with junk after it", { good, "5s" }, 2, "usage" },
        { "missing file", { missing, "5" }, 1, "missing.pcx: cannot open" },
        { "a folder", { folderAsPicture, "5" }, 1, "folder.pcx: a folder" },
        { "a FIFO, never opened for writing", { fifo, "5" }, 1, "fifo.pcx: not a regular file" },
        { "a device", { "/dev/zero", "5" }, 1, "/dev/zero: not a regular file" },
        { "empty file", { empty, "5" }, 1, "empty.pcx: empty file" },
        { "too large", { huge, "5" }, 1, "huge.pcx: file too large" },
        { "not a PCX picture", { text, "5" }, 1, "text.pcx: not a PCX picture" },
        { "header-only file", { broken, "5" }, 1, "truncated" },
        { "no terminal", { good, "1000000" }, 1, "terminal" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Finished result = run(c.arguments);
        EXPECT_EQ(result.exitStatus, c.exitStatus);
        EXPECT_EQ(result.out, "");
        // Only a part is looked for, because the full path depends on the temporary folder.
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
}
