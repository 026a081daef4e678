#include "app/KeptGameFiles.h"

#include "app/StateFolder.h"
#include "i18n/Translate.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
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
// In a temporary's name, before the name of the kept file it is to replace.
constexpr char replacedMark = '+';
constexpr std::string_view badSuffix = ".bad";
// An empty file whose name tells why a game cut off could not be kept, for the next start to
// say: a full disk has room for a name when it has none for a text.
constexpr std::string_view unkeptPrefix = ".saastamatta-";
// Less room than this and a game cut off could not be kept.
constexpr unsigned long long roomForAGame = 64 * 1024;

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

// Gives the file `from` a kept game's name that no other file has.
bool nameAsKept(int folderFd, const std::string& from)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (renameWithoutReplacing(folderFd, from, keptName(attempt)))
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

// The game in a file opened by openUnheld, or why it is none.
KeptGame readUnheld(int fd, bool& empty)
{
    std::string text;
    KeptGame kept = readOpened(fd, text);
    empty = kept.problem.empty() && text.empty();
    return kept.problem.empty() ? readKeptGame(text) : kept;
}

// Puts a whole game left in a temporary over the kept file it was to replace, unless another
// start is offering that one: false when it did not.
bool replaceKept(int folderFd, const std::string& from, const std::string& kept)
{
    if (kept.size() <= keptSuffix.size() || !kept.ends_with(keptSuffix)
        || kept.find('/') != std::string::npos)
        return false;
    const Descriptor old(::openat(
        folderFd, kept.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    if (old.fd < 0)
        return errno == ENOENT && renameWithoutReplacing(folderFd, from, kept);
    return ::flock(old.fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(folderFd, kept, old.fd)
        && ::renameat(folderFd, from.c_str(), folderFd, kept.c_str()) == 0;
}

// What a start makes of the hidden files that kills and power cuts left while a game was kept:
// those no process holds locked, whose process named in them is gone. One that holds a whole
// game is its newest copy and goes where it was to go; an empty one is removed; any other is
// set aside as a bad file is, and the first one's problem comes back.
std::string restoreLeftovers(int folderFd, const std::vector<std::string>& names)
{
    std::string firstProblem;
    for (const std::string& name : names) {
        if (writerMayRun(temporaryPrefix, name))
            continue;
        const Descriptor file(openUnheld(folderFd, name));
        if (file.fd < 0)
            continue;
        bool empty = false;
        const KeptGame kept = readUnheld(file.fd, empty);
        if (empty) {
            ::unlinkat(folderFd, name.c_str(), 0);
        } else if (!kept.game) {
            setAside(folderFd, name, name.substr(1));
            if (firstProblem.empty())
                firstProblem = kept.problem;
        } else {
            const std::size_t mark = name.find(replacedMark);
            if (mark == std::string::npos || !replaceKept(folderFd, name, name.substr(mark + 1)))
                nameAsKept(folderFd, name);
        }
    }
    return firstProblem;
}

// A file set aside by an older version, for a value that version refused, is a game again once
// it reads as one: it goes back under its own name, or a new one where that is taken.
void reviveSetAside(int folderFd, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        const Descriptor file(openUnheld(folderFd, name));
        bool empty = false;
        if (file.fd < 0 || !readUnheld(file.fd, empty).game)
            continue;
        // peli.kept.bad, or peli.kept.2.bad where the first was taken.
        std::string original = name.substr(0, name.size() - badSuffix.size());
        if (const std::size_t dot = original.rfind('.'); dot != std::string::npos
            && original.find_first_not_of("0123456789", dot + 1) == std::string::npos)
            original.erase(dot);
        if (!original.ends_with(keptSuffix) || !renameWithoutReplacing(folderFd, name, original))
            nameAsKept(folderFd, name);
    }
}

// The reason a game cut off earlier could not be kept, told by a trace it left, which goes.
std::string takeUnkeptTrace(int folderFd, const std::vector<std::string>& traces)
{
    std::string reason;
    for (const std::string& name : traces) {
        const std::string_view code = std::string_view(name).substr(unkeptPrefix.size());
        int error = 0;
        const auto [end, fault] = std::from_chars(code.data(), code.data() + code.size(), error);
        if (reason.empty() && fault == std::errc() && end == code.data() + code.size())
            reason = reasonOf(error);
        ::unlinkat(folderFd, name.c_str(), 0);
    }
    return reason;
}

// What the start says of keeping, whatever it offers: that the last game could not be kept,
// else that a game cut off now could not be.
std::string startNotice(const std::string& unkept, const std::string& roomFault)
{
    if (!unkept.empty())
        return tr("Edellistä peliä ei voitu säästää: {reason}.", { { "reason", unkept } });
    if (!roomFault.empty())
        return tr("Jos peli katkeaa, sitä ei voi säästää: {reason}.", { { "reason", roomFault } });
    return {};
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

bool keepGame(const std::filesystem::path& folder, const GameState& state, std::string& failure,
    const OfferLock* goingOn, int* error)
{
    const auto fail = [&](std::string reason, int code) {
        failure = std::move(reason);
        if (error != nullptr)
            *error = code;
        return false;
    };
    if (folder.empty())
        return fail(std::string(tr("sille ei ole kansiota (HOME puuttuu)")), 0);
    if (!canBeKept(state))
        return fail(std::string(tr("siinä on lukuja, joihin peli ei päädy")), 0);
    const OpenedFolder opened = openFolder(folder, true);
    const Descriptor folderFd(opened.fd);
    if (folderFd.fd < 0)
        return fail(folder.string() + ": " + folderFault(opened),
            opened.fault == FolderFault::Other ? opened.error : 0);
    // The file gone on with is replaced only while its name is still the one this game holds.
    const std::string replacing
        = goingOn != nullptr && goingOn->stillHeld() ? goingOn->fileName() : std::string();
    std::string temporary;
    const Descriptor file(createTemporary(folderFd.fd, temporaryPrefix, temporary,
        replacing.empty() ? std::string() : std::string(1, replacedMark) + replacing));
    if (file.fd < 0)
        return fail(folder.string() + ": " + reasonOf(errno), errno);
    // The text is on the disk before any name shows it, so a power cut leaves a whole game or
    // none.
    const bool written = writeAll(file.fd, keptGameText(state)) && ::fsync(file.fd) == 0;
    const bool named = written
        && (replacing.empty()
                ? nameAsKept(folderFd.fd, temporary)
                : ::renameat(folderFd.fd, temporary.c_str(), folderFd.fd, replacing.c_str()) == 0);
    if (!named) {
        const int cause = errno;
        ::unlinkat(folderFd.fd, temporary.c_str(), 0);
        return fail(folder.string() + ": " + reasonOf(cause), cause);
    }
    // The new name itself is made lasting by flushing the folder.
    ::fsync(folderFd.fd);
    return true;
}

void leaveUnkeptTrace(const std::filesystem::path& folder, int error)
{
    const OpenedFolder opened = openFolder(folder, false);
    const Descriptor folderFd(opened.fd);
    if (folderFd.fd < 0 || error <= 0)
        return;
    const std::string name = std::string(unkeptPrefix) + std::to_string(error);
    const Descriptor trace(::openat(
        folderFd.fd, name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
    if (trace.fd >= 0)
        ::fsync(folderFd.fd);
}

FoundKeptGame findKeptGame(const std::filesystem::path& folder)
{
    if (folder.empty())
        return {};
    const OpenedFolder opened = openFolder(folder, false);
    const Descriptor folderFd(opened.fd);
    if (opened.fault == FolderFault::Missing)
        return { { std::nullopt, {},
                     startNotice(std::string(), roomFault(folder, -1, roomForAGame)) },
            {}, {} };
    if (folderFd.fd < 0)
        return { { std::nullopt, keptGameProblem(findingFault(opened)) }, {}, {} };

    const std::vector<std::string> listed = listFolder(folderFd.fd);
    const auto named = [&](const auto& wanted) {
        std::vector<std::string> names;
        std::copy_if(listed.begin(), listed.end(), std::back_inserter(names), wanted);
        return names;
    };
    const bool changeable = canChange(folderFd.fd);
    std::string leftoverProblem;
    std::string unkept;
    if (changeable) {
        leftoverProblem = restoreLeftovers(folderFd.fd,
            named([](const std::string& name) { return name.starts_with(temporaryPrefix); }));
        reviveSetAside(folderFd.fd, named([](const std::string& name) {
            return name.front() != '.' && name.size() > badSuffix.size()
                && name.ends_with(badSuffix);
        }));
        unkept = takeUnkeptTrace(folderFd.fd,
            named([](const std::string& name) { return name.starts_with(unkeptPrefix); }));
    }
    const std::string notice = startNotice(unkept, roomFault(folder, folderFd.fd, roomForAGame));

    struct Candidate {
        std::string name;
        struct timespec modified;
    };
    std::vector<Candidate> candidates;
    for (const std::string& name : changeable ? listFolder(folderFd.fd) : listed) {
        struct stat status { };
        if (name.size() > keptSuffix.size() && name.front() != '.' && name.ends_with(keptSuffix)
            && ::fstatat(folderFd.fd, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0)
            candidates.push_back({ name, status.st_mtim });
    }
    if (candidates.empty())
        return { { std::nullopt, leftoverProblem, notice }, {}, {} };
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

    KeptGame firstProblem { std::nullopt, leftoverProblem, notice };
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
        kept.notice = notice;
        if (kept.game)
            return { kept, folder / candidate.name, std::move(lock) };
        setAside(folderFd.fd, candidate.name, candidate.name);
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

bool OfferLock::stillHeld() const
{
    return folderFd >= 0 && fd >= 0 && stillNamed(folderFd, name, fd);
}

void OfferLock::removeFile() const
{
    if (stillHeld())
        ::unlinkat(folderFd, name.c_str(), 0);
}
