#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

// The game's own folder of files that outlast a run (kept games, the hall of fame) and the rules
// every file in it keeps: the folder itself is never followed if it is a symbolic link, nor used
// if another user owns it; no file in it is opened through a link; a file is written whole to a
// hidden temporary file and then renamed; and the game changes the mode of nothing it did not
// create.

// Closes a descriptor however the function that opened it ends.
struct Descriptor {
    explicit Descriptor(int fd)
        : fd(fd)
    {
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
    int fd;
};

// Why a file or folder could not be used, for the player, in the game's language: the system's
// own text would be English inside a Finnish line.
std::string reasonOf(int error);

// What stands in the way of the game's own folder.
enum class FolderFault { None, Missing, Link, NotAFolder, AnotherUsers, Other };

struct OpenedFolder {
    int fd = -1;
    FolderFault fault = FolderFault::None;
    int error = 0; // with FolderFault::Other
};

// The game's own folder, opened without following a link at its last step (the folders above
// it are the player's to arrange as they like). With `create`, the folder and its missing
// parents are made, each readable by its owner alone; a folder already there keeps its mode.
OpenedFolder openFolder(const std::filesystem::path& folder, bool create);

// Why the folder cannot take a file, after its name on the line that says what was not written.
std::string folderFault(const OpenedFolder& opened);

// Whether this start may add and remove files in the folder.
bool canChange(int folderFd);

bool writeAll(int fd, std::string_view text);

// Renames `from` to `to` in the folder unless `to` exists; never replaces a file.
bool renameWithoutReplacing(int folderFd, const std::string& from, const std::string& to);

// A new hidden file for a text, <prefix><process>-<random><suffix>, locked at once: its lock and
// its process tell a later start that it is still being written. -1, with errno, if none could
// be made.
int createTemporary(
    int folderFd, std::string_view prefix, std::string& name, std::string_view suffix = {});

// Whether `fd` is still the file the folder names `name`.
bool stillNamed(int folderFd, const std::string& name, int fd);

// Whether the process named in the hidden file `name` under `prefix` may still be writing it.
bool writerMayRun(std::string_view prefix, const std::string& name);

// Removes the hidden files under `prefix` that kills and power cuts left half written: those no
// process holds locked, whose process named in them is gone.
void removeLeftovers(int folderFd, std::string_view prefix, const std::vector<std::string>& names);

// Renames the file to <name>.bad (or <aside>.bad), or <name>.2.bad and on should that be taken,
// never replacing one. Returns the name it took, or empty, with errno telling why, when the file
// keeps its name.
std::string setAside(int folderFd, const std::string& name, const std::string& aside = {});

// The names in the folder, but for . and ..
std::vector<std::string> listFolder(int folderFd);

// Opens a file of the folder to read it, never through a link nor waiting on a FIFO, and only
// when it is a regular file that no other start holds and the name still is this file; -1
// otherwise. The lock it takes goes with the descriptor.
int openUnheld(int folderFd, const std::string& name);

// Why the folder (or, while it is missing, the nearest folder above it) could not take a file
// of `bytes` now, for the player: a read-only or full disk, or no right to write; else empty.
// `folderFd` is the folder's, or -1.
std::string roomFault(const std::filesystem::path& folder, int folderFd, unsigned long long bytes);

// Why a file opened for reading could not be read whole.
enum class ReadFault { None, Unreadable, NotAFile, TooLarge };

// Reads the whole regular file into `text`, refusing one longer than `maxBytes`.
ReadFault readWhole(int fd, std::size_t maxBytes, std::string& text);
