// Draws the browser app's icons from the developer's stamp: the round stamp cut square out of
// its paper, scaled to each size and written as PNG. Runs at build time under Node.js, whose
// zlib packs the pixels.

#include "artwork/Png.h"
#include "base/Pcx.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <emscripten.h>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace {

// Deflates `size` bytes at `data` as a zlib stream into a buffer from malloc; its length goes
// to `packedSize`.
EM_JS(std::uint8_t*, deflateWithNode, (const std::uint8_t* data, int size, int* packedSize), {
    const packed = require('zlib').deflateSync(HEAPU8.subarray(data, data + size), { level : 9 });
    const buffer = _malloc(packed.length);
    HEAPU8.set(packed, buffer);
    HEAP32[packedSize >> 2] = packed.length;
    return buffer;
});

struct Square {
    double left;
    double top;
    double side;
};

// The stamp's outer ring, with a margin of paper all round.
constexpr Square stampSquare { 320 - 220, 240 - 220, 440 };

// The stamp is one ink on one paper, and so is its icon: every pixel is drawn as one of 16
// mixes of the two, which packs into a small file. The paper is the commonest colour, the ink
// the commonest of those far from it; the paper's speckles and fibres, too fine to see at an
// icon's size, become plain paper.
struct TwoTone {
    Rgb paper;
    Rgb ink;
};

constexpr int tones = 16;

int distance(const Rgb& a, const Rgb& b)
{
    return std::abs(a.red - b.red) + std::abs(a.green - b.green) + std::abs(a.blue - b.blue);
}

TwoTone twoTone(const Picture& picture)
{
    std::array<int, 256> counts {};
    for (std::uint8_t index : picture.pixels)
        ++counts[index];
    const auto commonest = [&](auto&& allowed) {
        int best = -1;
        for (int i = 0; i < 256; ++i) {
            if (counts[i] > 0 && allowed(picture.palette[i])
                && (best < 0 || counts[i] > counts[best]))
                best = i;
        }
        return picture.palette[std::max(best, 0)];
    };
    const Rgb paper = commonest([](const Rgb&) { return true; });
    return { paper, commonest([&](const Rgb& colour) { return distance(colour, paper) >= 64; }) };
}

// How much ink covers each icon pixel, in tones from 0 (paper) to tones - 1 (ink). Each icon
// pixel takes the picture's pixels under it, weighted by how much of each it covers, so that
// edges stay smooth whether the icon is smaller or larger than the square.
std::vector<std::uint8_t> inked(
    const Picture& picture, const TwoTone& colours, const Square& square, int side)
{
    std::array<double, 256> inkOf {};
    for (int i = 0; i < 256; ++i)
        inkOf[i] = distance(picture.palette[i], colours.paper) < 64 ? 0.0 : 1.0;
    const double step = square.side / side;
    std::vector<std::uint8_t> levels;
    levels.reserve(std::size_t(side) * side);
    for (int y = 0; y < side; ++y) {
        const double top = square.top + y * step;
        for (int x = 0; x < side; ++x) {
            const double left = square.left + x * step;
            double ink = 0;
            double weight = 0;
            for (int sy = int(top); sy < int(std::ceil(top + step)); ++sy) {
                const double h = std::min(top + step, sy + 1.0) - std::max(top, double(sy));
                for (int sx = int(left); sx < int(std::ceil(left + step)); ++sx) {
                    const double w
                        = h * (std::min(left + step, sx + 1.0) - std::max(left, double(sx)));
                    ink += w
                        * inkOf[picture.at(std::clamp(sx, 0, picture.width - 1),
                            std::clamp(sy, 0, picture.height - 1))];
                    weight += w;
                }
            }
            levels.push_back(std::uint8_t(std::lround(ink / weight * (tones - 1))));
        }
    }
    return levels;
}

void appendWord(std::vector<std::uint8_t>& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(std::uint8_t(value >> shift));
}

void appendChunk(
    std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& data)
{
    appendWord(png, std::uint32_t(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    appendWord(png, crc32(std::span(png).subspan(start)));
}

// A PNG of four bits per pixel with the tones as its palette.
std::vector<std::uint8_t> encodePng(
    const std::vector<std::uint8_t>& levels, int side, const TwoTone& colours)
{
    const std::size_t rowBytes = (std::size_t(side) + 1) / 2;
    std::vector<std::uint8_t> rows;
    rows.reserve((rowBytes + 1) * side);
    for (int y = 0; y < side; ++y) {
        rows.push_back(0); // no filter: the runs of one tone pack well as they are
        for (int x = 0; x < side; x += 2) {
            const std::uint8_t right = x + 1 < side ? levels[std::size_t(y) * side + x + 1] : 0;
            rows.push_back(std::uint8_t(levels[std::size_t(y) * side + x] << 4 | right));
        }
    }
    int packedSize = 0;
    std::uint8_t* packed = deflateWithNode(rows.data(), int(rows.size()), &packedSize);
    const std::vector<std::uint8_t> data(packed, packed + packedSize);
    std::free(packed);

    std::vector<std::uint8_t> palette;
    for (int tone = 0; tone < tones; ++tone) {
        const auto mix = [&](std::uint8_t paper, std::uint8_t ink) {
            return std::uint8_t(std::lround(paper + (ink - paper) * double(tone) / (tones - 1)));
        };
        palette.insert(palette.end(),
            { mix(colours.paper.red, colours.ink.red), mix(colours.paper.green, colours.ink.green),
                mix(colours.paper.blue, colours.ink.blue) });
    }
    std::vector<std::uint8_t> png { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    std::vector<std::uint8_t> header;
    appendWord(header, std::uint32_t(side));
    appendWord(header, std::uint32_t(side));
    header.insert(header.end(), { 4, 3, 0, 0, 0 }); // 4 bits, palette, deflate, filtered, whole
    appendChunk(png, "IHDR", header);
    appendChunk(png, "PLTE", palette);
    appendChunk(png, "IDAT", data);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: webicons STAMP.pcx FOLDER [SIDE...]\n", stderr);
        return 2;
    }
    const PcxDecoded stamp = loadPcx(argv[1]);
    if (!stamp.picture) {
        std::fprintf(stderr, "webicons: %s: %s\n", argv[1], stamp.error.c_str());
        return 1;
    }
    const TwoTone colours = twoTone(*stamp.picture);
    for (int i = 3; i < argc; ++i) {
        const int side = std::atoi(argv[i]);
        const std::string path = std::string(argv[2]) + "/icon-" + argv[i] + ".png";
        const std::vector<std::uint8_t> png
            = encodePng(inked(*stamp.picture, colours, stampSquare, side), side, colours);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        if (!out) {
            std::fprintf(stderr, "webicons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
