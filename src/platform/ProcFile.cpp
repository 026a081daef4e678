#include "platform/ProcFile.h"

#include <fcntl.h>
#include <unistd.h>

std::string procFile(const std::filesystem::path& path)
{
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return text;
    char bytes[512];
    ssize_t count;
    while ((count = ::read(fd, bytes, sizeof bytes)) > 0)
        text.append(bytes, static_cast<std::size_t>(count));
    ::close(fd);
    return text;
}
