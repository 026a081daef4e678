#pragma once

#include <filesystem>
#include <string>

// The text of a file of /proc, or nothing if the process it tells of is gone meanwhile. Read
// by read(2), as a stream throws when the process ends in the middle of the read.
std::string procFile(const std::filesystem::path& path);
