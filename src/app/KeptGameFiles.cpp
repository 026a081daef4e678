#include "app/KeptGameFiles.h"

#include "app/StateFolder.h"
#include "i18n/Translate.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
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

// The file's text, or the reason it cannot be read.
KeptGame readOpened(int fd, std::string& text)
{
    KeptGame problem;
    switch (readWhole(fd, keptGameMaxBytes, text)) {
    case ReadFault::None:
        break;
    case ReadFault::Unreadable:
        problem.problem = keptGameProblem(tr("tiedostoa ei voi lukea"));
        break;
    case ReadFault::NotAFile:
        problem.problem = keptGameProblem(tr("se ei ole tavallinen tiedosto"));
        break;
    case ReadFault::TooLarge:
        problem = keptGameTooLarge();
        break;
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
        failure = folder.string() + ": " + folderFault(opened);
        return false;
    }
    std::string temporary;
    const Descriptor file(createTemporary(folderFd.fd, temporaryPrefix, temporary));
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
        removeLeftovers(folderFd.fd, temporaryPrefix, leftovers);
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
