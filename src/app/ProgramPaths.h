#pragma once

#include "console/PictureLocation.h"

#include <string>

// The folder the running executable lies in, or empty if it cannot be told.
std::string executableFolder();

// The viewer next to the game's executable if it is there (else the bare name, for PATH), and
// the pictures in ../share/kurvimestari beside the executable's folder, so that the build tree
// and an installed tree work alike.
PictureLocation locatePictures(const std::string& executableFolder);
