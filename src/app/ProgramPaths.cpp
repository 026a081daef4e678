/*
 * Finds the game's files relative to the real executable, even when it was started through a
 * symbolic link. When its folder is unknown and so empty, only the helper folder is searched and
 * the pictures' folder keeps its default.
 */
#include "app/ProgramPaths.h"

#include <filesystem>
#include <system_error>
#include <unistd.h>
#include <vector>

std::string executableFolder()
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return exe.parent_path().string();
}

PictureLocation locatePictures(const std::string& folder, const std::string& helperFolder)
{
    PictureLocation location;
    std::vector<std::string> viewers;
    if (!folder.empty()) {
        viewers.push_back(folder + "/pcxview");
        viewers.push_back(folder + "/../libexec/kurvimestari/pcxview");
    }
    viewers.push_back(helperFolder + "/pcxview");
    for (const std::string& viewer : viewers) {
        if (::access(viewer.c_str(), X_OK) == 0) {
            location.viewer = viewer;
            break;
        }
    }
    if (folder.empty())
        return location;

    location.folder = folder + "/../share/kurvimestari";
    const std::string games = folder + "/../share/games/kurvimestari";
    std::error_code error;
    // From /usr/games the first choice is /usr/share/kurvimestari and the second
    // /usr/share/games/kurvimestari; if neither is a folder, the first stays. A failed check
    // counts as no folder instead of throwing.
    if (!std::filesystem::is_directory(location.folder, error)
        && std::filesystem::is_directory(games, error))
        location.folder = games;
    return location;
}
