#pragma once

#include "console/PictureLocation.h"

#include <string>

// The folder the running executable lies in, or empty if it cannot be told.
std::string executableFolder();

// Where a packaged game keeps its viewer.
inline const std::string systemHelperFolder = "/usr/libexec/kurvimestari";

// Finds the viewer and the pictures from the executable's folder, so that the build tree, an
// install to any prefix and the Debian package all work. The viewer is the first found of:
// beside the executable (the build tree), ../libexec/kurvimestari (an install), then in
// `helperFolder`; else the bare name, for PATH. The pictures are in ../share/kurvimestari, or
// in ../share/games/kurvimestari where only that one is there (Debian's games).
PictureLocation locatePictures(
    const std::string& executableFolder, const std::string& helperFolder = systemHelperFolder);
