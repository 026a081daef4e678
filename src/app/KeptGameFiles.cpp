#include "app/KeptGameFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::string_view keptSuffix = ".kept";

bool isAbsolute(const char* path)
{
    return path != nullptr && path[0] == '/';
}

// Creates `folder` and its missing parents, each readable by its owner alone; the game's own
// folder is made so if it was there already, as its games are nobody else's business.
bool makeFolder(const std::filesystem::path& folder)
{
    std::filesystem::path partial;
    for (const std::filesystem::path& part : folder) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat status { };
    if (::stat(folder.c_str(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    if (status.st_uid == ::geteuid() && (status.st_mode & 077) != 0)
        ::chmod(folder.c_str(), 0700);
    return true;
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

// Renames `from` to `to` unless `to` exists; never replaces a file.
bool renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a hard link is made only where no name is yet.
    if (::link(from.c_str(), to.c_str()) != 0)
        return false;
    ::unlink(from.c_str());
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

void setAside(const std::filesystem::path& file)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = file.string();
        if (attempt > 0)
            name += "." + std::to_string(attempt + 1);
        if (renameWithoutReplacing(file, name + ".bad") || errno != EEXIST)
            return;
    }
}

// Opened without blocking and without following a link, as anything at all may stand at the
// name. -1 with `problem` set when it cannot be opened, or left empty when the file is gone
// (another start took it since it was listed).
int openKept(const std::filesystem::path& file, KeptGame& problem)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT)
        problem.problem = keptGameProblem(
            errno == ELOOP ? "se ei ole tavallinen tiedosto" : "tiedostoa ei voi lukea");
    return fd;
}

// The file's text, at most one byte over the limit, or the reason it cannot be read.
KeptGame readOpened(int fd, std::string& text)
{
    struct stat status { };
    KeptGame problem;
    if (::fstat(fd, &status) != 0)
        problem.problem = keptGameProblem("tiedostoa ei voi lukea");
    else if (!S_ISREG(status.st_mode))
        problem.problem = keptGameProblem("se ei ole tavallinen tiedosto");
    else if (static_cast<std::size_t>(status.st_size) > keptGameMaxBytes)
        problem = keptGameTooLarge();
    else {
        char buffer[4096];
        while (text.size() <= keptGameMaxBytes) {
            const ssize_t count = ::read(fd, buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0) {
                problem.problem = keptGameProblem("tiedostoa ei voi lukea");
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
        failure = "no folder for it (HOME is not set)";
        return false;
    }
    if (!makeFolder(folder)) {
        failure = folder.string() + ": " + std::strerror(errno);
        return false;
    }
    std::string temporary = (folder / ".peli-XXXXXX").string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        failure = folder.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written
        = ::fchmod(fd, 0600) == 0 && writeAll(fd, keptGameText(state)) && ::fsync(fd) == 0;
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        failure = temporary + ": " + std::strerror(written ? errno : writeError);
        ::unlink(temporary.c_str());
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path file = folder / keptName(attempt);
        if (renameWithoutReplacing(temporary, file)) {
            // The new name itself is made lasting by flushing the folder.
            if (const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                folderFd >= 0) {
                ::fsync(folderFd);
                ::close(folderFd);
            }
            return true;
        }
        if (errno != EEXIST)
            break;
    }
    failure = temporary + ": " + std::strerror(errno);
    ::unlink(temporary.c_str());
    return false;
}

FoundKeptGame findKeptGame(const std::filesystem::path& folder)
{
    struct Candidate {
        std::filesystem::path file;
        struct timespec modified;
    };
    std::vector<Candidate> candidates;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.size() <= keptSuffix.size() || name.front() == '.' || !name.ends_with(keptSuffix))
            continue;
        struct stat status { };
        if (::lstat(entry.path().c_str(), &status) != 0)
            continue;
        candidates.push_back({ entry.path(), status.st_mtim });
    }
    // Newest first, by time and then by name.
    std::sort(candidates.begin(), candidates.end(), [](const auto& a, const auto& b) {
        if (a.modified.tv_sec != b.modified.tv_sec)
            return a.modified.tv_sec > b.modified.tv_sec;
        if (a.modified.tv_nsec != b.modified.tv_nsec)
            return a.modified.tv_nsec > b.modified.tv_nsec;
        return a.file > b.file;
    });

    for (const Candidate& candidate : candidates) {
        KeptGame kept;
        const int fd = openKept(candidate.file, kept);
        if (fd < 0 && kept.problem.empty())
            continue;
        if (fd >= 0 && !claim(fd)) {
            ::close(fd);
            continue;
        }
        OfferLock lock(fd);
        std::string text;
        if (fd >= 0)
            kept = readOpened(fd, text);
        if (kept.problem.empty())
            kept = readKeptGame(text);
        if (!kept.game) {
            setAside(candidate.file);
            return { kept, {}, {} };
        }
        return { kept, candidate.file, std::move(lock) };
    }
    return {};
}

OfferLock& OfferLock::operator=(OfferLock&& other) noexcept
{
    if (this != &other) {
        if (fd >= 0)
            ::close(fd);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}

OfferLock::~OfferLock()
{
    if (fd >= 0)
        ::close(fd);
}
