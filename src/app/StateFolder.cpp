#include "app/StateFolder.h"

#include "i18n/Translate.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

std::string reasonOf(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return std::string(tr("siihen ei ole lupaa kirjoittaa"));
    case EROFS:
        return std::string(tr("levy on vain luettavissa"));
    case ENOSPC:
    case EFBIG:
        return std::string(tr("levy on täynnä"));
    case EDQUOT:
        return std::string(tr("levytilakiintiö on täynnä"));
    case ENAMETOOLONG:
        return std::string(tr("kansion nimi on liian pitkä"));
    case ELOOP:
        return std::string(tr("sen polussa on liian monta symbolista linkkiä"));
    case ENOTDIR:
        return std::string(tr("sen polussa on muuta kuin kansioita"));
    case ENOENT:
        return std::string(tr("kansio katosi kesken kaiken"));
    case EIO:
        return std::string(tr("levy ei toimi oikein (I/O-virhe)"));
    case EMFILE:
    case ENFILE:
        return std::string(tr("auki on liian monta tiedostoa"));
    case ENOMEM:
        return std::string(tr("muisti loppui"));
    default:
        return tr("odottamaton virhe {number}", { { "number", std::to_string(error) } });
    }
}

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

std::string folderFault(const OpenedFolder& opened)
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

int createTemporary(
    int folderFd, std::string_view prefix, std::string& name, std::string_view suffix)
{
    std::random_device device;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char random[16];
        std::snprintf(random, sizeof random, "%08x", device());
        name
            = std::string(prefix) + std::to_string(::getpid()) + "-" + random + std::string(suffix);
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

bool stillNamed(int folderFd, const std::string& name, int fd)
{
    struct stat named { };
    struct stat opened { };
    return ::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0
        && ::fstat(fd, &opened) == 0 && named.st_dev == opened.st_dev
        && named.st_ino == opened.st_ino;
}

bool writerMayRun(std::string_view prefix, const std::string& name)
{
    const std::string_view rest = std::string_view(name).substr(prefix.size());
    int process = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), process);
    return error == std::errc() && end != rest.data() && process > 0
        && (::kill(process, 0) == 0 || errno == EPERM);
}

void removeLeftovers(int folderFd, std::string_view prefix, const std::vector<std::string>& names)
{
    for (const std::string& name : names) {
        if (writerMayRun(prefix, name))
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

std::string setAside(int folderFd, const std::string& name, const std::string& aside)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string target = aside.empty() ? name : aside;
        if (attempt > 0)
            target += "." + std::to_string(attempt + 1);
        target += ".bad";
        if (renameWithoutReplacing(folderFd, name, target))
            return target;
        if (errno != EEXIST)
            break;
    }
    return {};
}

std::vector<std::string> listFolder(int folderFd)
{
    std::vector<std::string> names;
    if (DIR* listing = ::fdopendir(::dup(folderFd))) {
        ::rewinddir(listing); // the copy shares its place with the folder's descriptor
        while (const dirent* entry = ::readdir(listing))
            if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..")
                names.emplace_back(entry->d_name);
        ::closedir(listing);
    }
    return names;
}

int openUnheld(int folderFd, const std::string& name)
{
    Descriptor file(::openat(
        folderFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
    struct stat status { };
    if (file.fd < 0 || ::fstat(file.fd, &status) != 0 || !S_ISREG(status.st_mode)
        || ::flock(file.fd, LOCK_EX | LOCK_NB) != 0 || !stillNamed(folderFd, name, file.fd))
        return -1;
    return file.release();
}

std::string roomFault(const std::filesystem::path& folder, int folderFd, unsigned long long bytes)
{
    Descriptor above(-1);
    for (std::filesystem::path up = folder; folderFd < 0 && up.has_relative_path();
         up = up.parent_path()) {
        above.fd = ::open(up.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        folderFd = above.fd;
    }
    struct statvfs system { };
    if (folderFd < 0 || ::fstatvfs(folderFd, &system) != 0)
        return {};
    if ((system.f_flag & ST_RDONLY) != 0)
        return reasonOf(EROFS);
    if (::faccessat(folderFd, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return reasonOf(EACCES);
    if (static_cast<unsigned long long>(system.f_bavail) * system.f_frsize < bytes
        || (system.f_files > 0 && system.f_favail == 0))
        return reasonOf(ENOSPC);
    return {};
}

ReadFault readWhole(int fd, std::size_t maxBytes, std::string& text)
{
    struct stat status { };
    if (::fstat(fd, &status) != 0)
        return ReadFault::Unreadable;
    if (!S_ISREG(status.st_mode))
        return ReadFault::NotAFile;
    if (static_cast<std::size_t>(status.st_size) > maxBytes)
        return ReadFault::TooLarge;
    char buffer[4096];
    while (text.size() <= maxBytes) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return ReadFault::Unreadable;
        if (count == 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
    }
    return text.size() > maxBytes ? ReadFault::TooLarge : ReadFault::None;
}
