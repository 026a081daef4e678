#pragma once

#include <string>

// Where a terminal finds the picture viewer and the game's pictures.
struct PictureLocation {
    std::string viewer = "pcxview"; // a path, or a bare name looked up on PATH
    std::string folder; // the pictures' folder; empty: the current folder
};
