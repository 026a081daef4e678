#pragma once

// Reading and writing PCX pictures (version 5, RLE): 8-bit pictures with the 256-colour palette
// at the end of the file, and 1- to 4-plane pictures of one bit per pixel with the 16-colour
// palette in the header. Plain C++ with no terminal or platform dependency, so that any front end
// can decode the game's pictures.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// How the pixels are stored in the file.
struct PcxFormat {
    int bitsPerPixel = 8; // 8 with one plane, or 1 with one to four planes
    int planes = 1;

    friend bool operator==(const PcxFormat&, const PcxFormat&) = default;
};

inline constexpr PcxFormat eightBit { 8, 1 };
inline constexpr PcxFormat sixteenColourPlanar { 1, 4 };

// A picture of palette indices, one byte per pixel, row by row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::array<Rgb, 256> palette {};

    std::uint8_t& at(int x, int y) { return pixels[std::size_t(y) * std::size_t(width) + x]; }
    std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + x]; }
    // The pixels as packed 8-bit red, green, blue triples.
    std::vector<std::uint8_t> toRgb() const;
};

// Limits that keep a hostile file from asking for unbounded memory or time.
inline constexpr int maxPictureSide = 4096;
inline constexpr std::size_t maxPcxFileSize = 64u * 1024u * 1024u;

struct PcxDecoded {
    std::optional<Picture> picture;
    PcxFormat format;
    std::string error; // one line saying what is wrong when there is no picture
};

// Decodes a whole PCX file. Every size and length is checked against the file, so any input
// gives either a picture or an error, within bounded memory.
PcxDecoded decodePcx(std::span<const std::uint8_t> file);

// Reads and decodes a PCX file. Only a regular file is read (never waiting on a FIFO or a device);
// a missing, unreadable, empty or too large one, or anything else, gives an error saying which.
PcxDecoded loadPcx(const std::string& path);

// Encodes a picture. Each pixel must fit the format (index below 2 ^ (bits x planes)) and the
// sides must be 1 to maxPictureSide; the caller makes sure of both.
std::vector<std::uint8_t> encodePcx(const Picture& picture, PcxFormat format);
