#include "app/ProgramPaths.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>

std::string executableFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return exe.parent_path().string();
}

PictureLocation locatePictures(const std::string& folder)
{
    PictureLocation location;
    if (folder.empty())
        return location;
    const std::string besideUs = folder + "/pcxview";
    if (::access(besideUs.c_str(), X_OK) == 0)
        location.viewer = besideUs;
    location.folder = folder + "/../share/kurvimestari";
    return location;
}
