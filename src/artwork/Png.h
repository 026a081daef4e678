#pragma once

// Writing PNG files of 8-bit red, green, blue and alpha, for the game's icons. The pixel data is
// stored without compression, which every reader takes and which needs no library.

#include <cstdint>
#include <span>
#include <vector>

// `rgba` holds width × height pixels of four bytes each, row by row from the top.
std::vector<std::uint8_t> encodePng(int width, int height, std::span<const std::uint8_t> rgba);

// The checksums PNG and zlib use (ISO 3309 CRC-32 and Adler-32).
std::uint32_t crc32(std::span<const std::uint8_t> bytes);
std::uint32_t adler32(std::span<const std::uint8_t> bytes);
