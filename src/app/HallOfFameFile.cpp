#include "app/HallOfFameFile.h"

#include "app/StateFolder.h"
#include "i18n/Translate.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view hallName = "kunniagalleria";
// A hall being written goes under this prefix first, a name no reader looks at.
constexpr std::string_view temporaryPrefix = ".kunniagalleria-";

// The folder held locked for as long as this lives: one game at a time reads, adds to and
// writes the hall. The lock goes with the process, however it ends.
struct FolderLock {
    explicit FolderLock(int fd)
        : fd(fd)
    {
        while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) { }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() { ::flock(fd, LOCK_UN); }
    int fd;
};

// The hall's text as read: the entries, or, for a file that is bad, the problem.
ReadHall readNamed(int folderFd)
{
    const Descriptor file(::openat(folderFd, std::string(hallName).c_str(),
        O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (file.fd < 0) {
        if (errno == ENOENT)
            return {};
        return { {},
            hallProblem(errno == ELOOP ? tr("se ei ole tavallinen tiedosto")
                                       : tr("tiedostoa ei voi lukea")) };
    }
    std::string text;
    switch (readWhole(file.fd, hallMaxBytes, text)) {
    case ReadFault::None:
        return readHall(text);
    case ReadFault::Unreadable:
        return { {}, hallProblem(tr("tiedostoa ei voi lukea")) };
    case ReadFault::NotAFile:
        return { {}, hallProblem(tr("se ei ole tavallinen tiedosto")) };
    case ReadFault::TooLarge:
        break;
    }
    return hallTooLarge();
}

// The hall in the open folder, the folder locked by the caller. A bad file is set aside if the
// folder can be changed, and said in `found.notice`; one that stays where it is is a failure,
// as nothing may be written over it.
HallFile readLocked(const std::filesystem::path& folder, int folderFd)
{
    const ReadHall read = readNamed(folderFd);
    if (read.problem.empty())
        return { read.entries, {}, {} };
    const std::string name(hallName);
    const std::string aside = canChange(folderFd) ? setAside(folderFd, name) : std::string();
    struct stat status { };
    if (aside.empty() || ::fstatat(folderFd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
        return { {}, {}, (folder / name).string() + ": " + read.problem };
    return { {},
        tr("{problem} Se on nyt sivussa nimellä {file}, ja uusi kunniagalleria alkaa.",
            { { "problem", read.problem }, { "file", (folder / aside).string() } }),
        {} };
}

// The hidden files under the hall's prefix.
std::vector<std::string> leftovers(int folderFd)
{
    std::vector<std::string> names;
    if (DIR* listing = ::fdopendir(::dup(folderFd))) {
        while (const dirent* entry = ::readdir(listing))
            if (std::string_view(entry->d_name).starts_with(temporaryPrefix))
                names.push_back(entry->d_name);
        ::closedir(listing);
    }
    return names;
}

// Writes the hall whole under a hidden name and renames it over the old one: a reader sees the
// old hall or the new, never a part.
bool writeHall(int folderFd, const std::vector<HallEntry>& entries, std::string& failure,
    const std::filesystem::path& folder)
{
    std::string temporary;
    const Descriptor file(createTemporary(folderFd, temporaryPrefix, temporary));
    if (file.fd < 0) {
        failure = folder.string() + ": " + reasonOf(errno);
        return false;
    }
    const std::string name(hallName);
    if (!writeAll(file.fd, hallText(entries)) || ::fsync(file.fd) != 0
        || ::renameat(folderFd, temporary.c_str(), folderFd, name.c_str()) != 0) {
        failure = (folder / name).string() + ": " + reasonOf(errno);
        ::unlinkat(folderFd, temporary.c_str(), 0);
        return false;
    }
    ::fsync(folderFd);
    return true;
}

} // namespace

// With no folder (neither HOME nor XDG_STATE_HOME) the hall is not empty but nowhere.
HallFile readHallFile(const std::filesystem::path& folder)
{
    if (folder.empty())
        return { {}, {}, std::string(tr("sille ei ole kansiota (HOME puuttuu)")) };
    const OpenedFolder opened = openFolder(folder, false);
    const Descriptor folderFd(opened.fd);
    if (opened.fault == FolderFault::Missing)
        return {};
    if (folderFd.fd < 0)
        return { {}, {}, folder.string() + ": " + folderFault(opened) };
    const FolderLock lock(folderFd.fd);
    return readLocked(folder, folderFd.fd);
}

HallFile enterInHallFile(const std::filesystem::path& folder, const HallEntry& entry)
{
    if (folder.empty())
        return readHallFile(folder);
    const OpenedFolder opened = openFolder(folder, true);
    const Descriptor folderFd(opened.fd);
    if (folderFd.fd < 0)
        return { {}, {}, folder.string() + ": " + folderFault(opened) };
    const FolderLock lock(folderFd.fd);
    HallFile hall = readLocked(folder, folderFd.fd);
    if (!hall.failure.empty())
        return hall;
    removeLeftovers(folderFd.fd, temporaryPrefix, leftovers(folderFd.fd));
    hall.entries.push_back(entry);
    if (!writeHall(folderFd.fd, hall.entries, hall.failure, folder))
        hall.entries.pop_back();
    return hall;
}
