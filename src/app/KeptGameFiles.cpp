#include "app/KeptGameFiles.h"

#include "i18n/Translate.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view keptSuffix = ".kept";
// A game being kept writes its text under this prefix first, a name no reader looks at.
constexpr std::string_view temporaryPrefix = ".peli-";

bool isAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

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

// Why a file or folder could not be used, for the player.
std::string reasonOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return std::string(tr("siihen ei ole lupaa kirjoittaa"));
    case EROFS:
        return std::string(tr("levy on vain luettavissa"));
    case ENOSPC:
    case EDQUOT:
        return std::string(tr("levy on täynnä"));
    default:
        return std::strerror(error);
    }
}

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
OpenedFolder openFolder(const std::filesystem::path& folder, bool create)
{
    if (create) {
        std::filesystem::path partial;
        for (const std::filesystem::path& part : folder) {
            partial /= part;
            if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
                return { -1, errno == ENOTDIR ? FolderFault::NotAFolder : FolderFault::Other,
                    errno };
        }
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat status { };
        if (::lstat(folder.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
            return { -1, FolderFault::Link, error };
        if (error == ENOENT)
            return { -1, FolderFault::Missing, error };
        return { -1, error == ENOTDIR ? FolderFault::NotAFolder : FolderFault::Other, error };
    }
    struct stat status { };
    if (::fstat(fd, &status) != 0 || status.st_uid != ::geteuid()) {
        ::close(fd);
        return { -1, FolderFault::AnotherUsers, 0 };
    }
    return { fd, FolderFault::None, 0 };
}

// Why the folder cannot take a game, after its name on the line that says the game was not kept.
std::string keepingFault(const OpenedFolder& opened)
{
    switch (opened.fault) {
    case FolderFault::Link:
        return std::string(tr("se on symbolinen linkki"));
    case FolderFault::NotAFolder:
        return std::string(tr("se ei ole kansio"));
    case FolderFault::AnotherUsers:
        return std::string(tr("se on toisen käyttäjän kansio"));
    case FolderFault::None:
    case FolderFault::Missing:
    case FolderFault::Other:
        break;
    }
    return reasonOf(opened.error);
}

// Why the folder's games cannot be offered, for the line under the credits.
std::string_view findingFault(const OpenedFolder& opened)
{
    switch (opened.fault) {
    case FolderFault::Link:
        return tr("sen kansio on symbolinen linkki");
    case FolderFault::NotAFolder:
        return tr("sen kansion paikalla on muuta kuin kansio");
    case FolderFault::AnotherUsers:
        return tr("sen kansio on toisen käyttäjän");
    case FolderFault::None:
    case FolderFault::Missing:
    case FolderFault::Other:
        break;
    }
    return tr("sen kansiota ei voi lukea");
}

// Whether this start may add and remove files in the folder.
bool canChange(int folderFd)
{
    struct statvfs system { };
    if (::fstatvfs(folderFd, &system) == 0 && (system.f_flag & ST_RDONLY) != 0)
        return false;
    return ::faccessat(folderFd, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

bool writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Renames `from` to `to` in the folder unless `to` exists; never replaces a file.
bool renameWithoutReplacing(int folderFd, const std::string& from, const std::string& to)
{
    if (::renameat2(folderFd, from.c_str(), folderFd, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link is made only where no name is yet.
    if (::linkat(folderFd, from.c_str(), folderFd, to.c_str(), 0) != 0)
        return false;
    ::unlinkat(folderFd, from.c_str(), 0);
    return true;
}

// The time of the cut and the process make a name that sorts by time; a number is added should
// another game have been kept under the same name.
std::string keptName(int attempt)
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    ::localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string name = "peli-" + std::string(stamp) + "-" + std::to_string(::getpid());
    if (attempt > 0)
        name += "-" + std::to_string(attempt + 1);
    return name + std::string(keptSuffix);
}

// A new hidden file for the text, .peli-<process>-<random>, locked at once: its lock and its
// process tell a later start that it is still being written.
int createTemporary(int folderFd, std::string& name)
{
    std::random_device device;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char random[16];
        std::snprintf(random, sizeof random, "%08x", device());
        name = std::string(temporaryPrefix) + std::to_string(::getpid()) + "-" + random;
        const int fd = ::openat(
            folderFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Whether `fd` is still the file the folder names `name`.
bool stillNamed(int folderFd, const std::string& name, int fd)
{
    struct stat named { };
    struct stat opened { };
    return ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev
        && named.st_ino == opened.st_ino;
}

// Removes the hidden files that kills and power cuts left half written: those no process holds
// locked, whose process named in them is gone.
void removeLeftovers(int folderFd, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const std::string_view rest = std::string_view(name).substr(temporaryPrefix.size());
        int process = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), process);
        if (error == std::errc() && end != rest.data() && process > 0
            && (::kill(process, 0) == 0 || errno == EPERM))
            continue;
        const Descriptor file(::openat(
            folderFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
        struct stat status { };
        if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)
            || ::flock(file.fd, LOCK_EX | LOCK_NB) != 0)
            continue;
        if (stillNamed(folderFd, name, file.fd))
            ::unlinkat(folderFd, name.c_str(), 0);
    }
}

void setAside(int folderFd, const std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string aside = name;
        if (attempt > 0)
            aside += "." + std::to_string(attempt + 1);
        if (renameWithoutReplacing(folderFd, name, aside + ".bad") || errno != EEXIST)
            return;
    }
}

// Opened without blocking and without following a link, as anything at all may stand at the
// name. -1 with `problem` set when it cannot be opened, or left empty when the file is gone
// (another start took it since it was listed).
int openKept(int folderFd, const std::string& name, KeptGame& problem)
{
    const int fd = ::openat(
        folderFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        problem.problem = keptGameProblem(
            errno == ELOOP ? tr("se ei ole tavallinen tiedosto") : tr("tiedostoa ei voi lukea"));
    return fd;
}

// The file's text, at most one byte over the limit, or the reason it cannot be read.
KeptGame readOpened(int fd, std::string& text)
{
    struct stat status { };
    KeptGame problem;
    if (::fstat(fd, &status) != 0)
        problem.problem = keptGameProblem(tr("tiedostoa ei voi lukea"));
    else if (!S_ISREG(status.st_mode))
        problem.problem = keptGameProblem(tr("se ei ole tavallinen tiedosto"));
    else if (static_cast<std::size_t>(status.st_size) > keptGameMaxBytes)
        problem = keptGameTooLarge();
    else {
        char buffer[4096];
        while (text.size() <= keptGameMaxBytes) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                problem.problem = keptGameProblem(tr("tiedostoa ei voi lukea"));
                break;
            }
            if (count == 0)
                break;
            text.append(buffer, static_cast<std::size_t>(count));
        }
    }
    return problem;
}

// Whether this start may offer the file it has open: no other start holds it, and none has
// removed it since it was listed.
bool claim(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return false;
    struct stat status { };
    return ::fstat(fd, &status) != 0 || status.st_nlink > 0;
}

} // namespace

std::filesystem::path keptGameFolder(const char* stateHome, const char* home)
{
    if (isAbsolute(stateHome))
        return std::filesystem::path(stateHome) / "kurvimestari";
    if (isAbsolute(home))
        return std::filesystem::path(home) / ".local" / "state" / "kurvimestari";
    return {};
}

bool keepGame(const std::filesystem::path& folder, const GameState& state, std::string& failure)
{
    if (folder.empty()) {
        failure = tr("sille ei ole kansiota (HOME puuttuu)");
        return false;
    }
    if (!canBeKept(state)) {
        failure = tr("siinä on lukuja, joihin peli ei päädy");
        return false;
    }
    const OpenedFolder opened = openFolder(folder, true);
    const Descriptor folderFd(opened.fd);
    if (folderFd.fd < 0) {
        failure = folder.string() + ": " + keepingFault(opened);
        return false;
    }
    std::string temporary;
    const Descriptor file(createTemporary(folderFd.fd, temporary));
    if (file.fd < 0) {
        failure = folder.string() + ": " + reasonOf(errno);
        return false;
    }
    // The text is on the disk before any name shows it, so a power cut leaves a whole game or
    // none.
    if (!writeAll(file.fd, keptGameText(state)) || ::fsync(file.fd) != 0) {
        failure = (folder / temporary).string() + ": " + reasonOf(errno);
        ::unlinkat(folderFd.fd, temporary.c_str(), 0);
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (renameWithoutReplacing(folderFd.fd, temporary, keptName(attempt))) {
            // The new name itself is made lasting by flushing the folder.
            ::fsync(folderFd.fd);
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    failure = (folder / temporary).string() + ": " + reasonOf(errno);
    ::unlinkat(folderFd.fd, temporary.c_str(), 0);
    return false;
}

FoundKeptGame findKeptGame(const std::filesystem::path& folder)
{
    if (folder.empty())
        return {};
    const OpenedFolder opened = openFolder(folder, false);
    const Descriptor folderFd(opened.fd);
    if (opened.fault == FolderFault::Missing)
        return {};
    if (folderFd.fd < 0)
        return { { std::nullopt, keptGameProblem(findingFault(opened)) }, {}, {} };

    struct Candidate {
        std::string name;
        struct timespec modified;
    };
    std::vector<Candidate> candidates;
    std::vector<std::string> leftovers;
    if (DIR* listing = ::fdopendir(::dup(folderFd.fd))) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name.starts_with(temporaryPrefix))
                leftovers.push_back(name);
            if (name.size() <= keptSuffix.size() || name.front() == '.'
                || !name.ends_with(keptSuffix))
                continue;
            struct stat status { };
            if (::fstatat(folderFd.fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            candidates.push_back({ name, status.st_mtim });
        }
        ::closedir(listing);
    }
    const bool changeable = canChange(folderFd.fd);
    if (changeable)
        removeLeftovers(folderFd.fd, leftovers);
    if (candidates.empty())
        return {};
    // A game offered here could not be removed afterwards, and so would be offered again at
    // every start.
    if (!changeable)
        return { { std::nullopt, keptGameProblem(tr("sen kansioon ei voi kirjoittaa")) }, {}, {} };

    // Newest first, by time and then by name.
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        if (a.modified.tv_sec != b.modified.tv_sec)
            return a.modified.tv_sec > b.modified.tv_sec;
        if (a.modified.tv_nsec != b.modified.tv_nsec)
            return a.modified.tv_nsec > b.modified.tv_nsec;
        return a.name > b.name;
    });

    KeptGame firstProblem;
    for (const Candidate& candidate : candidates) {
        KeptGame kept;
        const int fd = openKept(folderFd.fd, candidate.name, kept);
        if (fd < 0 && kept.problem.empty())
            continue;
        if (fd >= 0 && !claim(fd)) {
            ::close(fd);
            continue;
        }
        OfferLock lock(::dup(folderFd.fd), fd, candidate.name);
        std::string text;
        if (fd >= 0)
            kept = readOpened(fd, text);
        if (kept.problem.empty())
            kept = readKeptGame(text);
        if (kept.game)
            return { kept, folder / candidate.name, std::move(lock) };
        setAside(folderFd.fd, candidate.name);
        struct stat status { };
        const bool stillThere
            = ::fstatat(folderFd.fd, candidate.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0;
        if (!stillThere)
            return { kept, {}, {} };
        // Not set aside, it would be read first at every start, and the older games never.
        if (firstProblem.problem.empty())
            firstProblem = kept;
    }
    return { firstProblem, {}, {} };
}

OfferLock& OfferLock::operator=(OfferLock&& other) noexcept
{
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        if (folderFd >= 0)
            ::close(folderFd);
        folderFd = std::exchange(other.folderFd, -1);
        fd = std::exchange(other.fd, -1);
        name = std::move(other.name);
    }
    return *this;
}

OfferLock::~OfferLock()
{
    if (fd >= 0)
        ::close(fd);
    if (folderFd >= 0)
        ::close(folderFd);
}

void OfferLock::removeFile() const
{
    if (folderFd >= 0 && fd >= 0 && stillNamed(folderFd, name, fd))
        ::unlinkat(folderFd, name.c_str(), 0);
}
