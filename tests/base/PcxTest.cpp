/*
 * Checks the PCX encoder and decoder against each other and against bytes written out by hand. An
 * encoded file is a 128-byte header, run-length data and, at 8 bits, a 769-byte palette tail; the
 * tests cut, replace or overwrite bytes at those offsets and decode the result. A failed decode
 * gives no picture and an error text, so tests that read the picture assert it first.
 */
#include "base/Pcx.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// A picture with long runs (a solid left half) and busy stretches (a pattern on the right),
// using every colour the format holds, the escaped values from 0xC0 up included.
Picture testPicture(int width, int height, PcxFormat format)
{
    // One bit in 3 planes gives 1 << 3 = 8 colours, and 8 bits in one plane give 256. Taking
    // pixels modulo this keeps each one within what the format can store.
    const int colours = 1 << (format.bitsPerPixel * format.planes);
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        // At 201 pixels and 256 colours, the first 100 pixels of row 0 are all 200 (0xC8), a long
        // run of a value that needs escaping. On the right the step of 31 is odd, so neighbours
        // differ at any of these colour counts. A width of 1 has no left half.
        for (int x = 0; x < width; ++x)
            picture.at(x, y) = std::uint8_t(
                x < width / 2 ? (y * 7 + 200) % colours : (x * 31 + y * 17) % colours);
    }
    // The three channels differ so that swapped ones would show. The last wraps at 256: colour 100
    // gets 300 - 256 = 44.
    for (int i = 0; i < 256; ++i)
        picture.palette[std::size_t(i)]
            = { std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 3) };
    return picture;
}

// The header keeps the length of one plane's line at byte 66, low byte first: 202 is stored as
// 0xCA, 0x00.
int bytesPerLineOf(const std::vector<std::uint8_t>& file)
{
    return file[66] | (file[67] << 8);
}

// Writes low byte first, so 4096 becomes 0x00, 0x10. The value must lie in 0 to 65535, and both
// bytes must already exist in the file.
void setWord(std::vector<std::uint8_t>& file, std::size_t at, int value)
{
    file[at] = std::uint8_t(value & 0xFF);
    file[at + 1] = std::uint8_t(value >> 8);
}

} // namespace

TEST(Pcx, RoundTripsThroughOurEncoder)
{
    constexpr PcxFormat mono { 1, 1 };
    constexpr PcxFormat fourColours { 1, 2 };
    constexpr PcxFormat eightColours { 1, 3 };
    struct Case {
        int width;
        int height;
        PcxFormat format;
        int bytesPerLine; // padded to an even number
    };
    // The line length counts one plane only. 17 pixels at one bit need 3 bytes, padded to 4, and
    // 33 need 5, padded to 6; the number of planes does not change it.
    const Case cases[] = {
        { 1, 1, eightBit, 2 },
        { 3, 2, eightBit, 4 },
        { 64, 3, eightBit, 64 },
        { 201, 4, eightBit, 202 }, // runs longer than 63 in the solid half
        { 1, 1, sixteenColourPlanar, 2 },
        { 7, 5, sixteenColourPlanar, 2 },
        { 17, 3, sixteenColourPlanar, 4 },
        { 300, 2, sixteenColourPlanar, 38 },
        { 9, 9, mono, 2 },
        { 640, 2, mono, 80 },
        { 33, 4, fourColours, 6 },
        { 15, 6, eightColours, 2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + ", "
            + std::to_string(c.format.bitsPerPixel) + " bits in " + std::to_string(c.format.planes)
            + " planes");
        const Picture original = testPicture(c.width, c.height, c.format);
        const std::vector<std::uint8_t> file = encodePcx(original, c.format);
        EXPECT_EQ(bytesPerLineOf(file), c.bytesPerLine);

        const PcxDecoded decoded = decodePcx(file);
        // Stops the whole test here, since the lines below dereference the picture.
        ASSERT_TRUE(decoded.picture) << decoded.error;
        EXPECT_EQ(decoded.format, c.format);
        EXPECT_EQ(decoded.picture->width, c.width);
        EXPECT_EQ(decoded.picture->height, c.height);
        // Widths such as 201 and 17 also show that the padding at the end of a line does not leak
        // into the pixels.
        EXPECT_EQ(decoded.picture->pixels, original.pixels);
        // Below 8 bits only the first 16 palette entries are compared, even for two colours; the
        // rest of the original's 256 are not expected back.
        const std::size_t colours = c.format.bitsPerPixel == 8 ? 256 : 16;
        for (std::size_t i = 0; i < colours; ++i)
            EXPECT_EQ(decoded.picture->palette[i], original.palette[i]) << "colour " << i;
    }
}

TEST(Pcx, SplitsLongRunsAndEscapesHighBytes)
{
    Picture picture;
    picture.width = 130;
    picture.height = 1;
    // Leaves 129 fives before the last pixel. A count byte has its top two bits set and the count
    // in the low six, at most 63, so 129 splits into 63 + 63 + 3: 0xFF, 0xFF and 0xC3, each
    // followed by 5. The last pixel becomes a run of one, 0xC1 0xC3. The width is even, so no
    // padding byte joins the data.
    picture.pixels.assign(130, 5);
    picture.pixels[129] = 0xC3; // A lone byte that looks like a run count must be escaped.
    const std::vector<std::uint8_t> file = encodePcx(picture, eightBit);
    // Drops the header and the tail, which is one marker byte and 256 colours of 3 bytes.
    const std::vector<std::uint8_t> data(file.begin() + 128, file.end() - 769);
    const std::vector<std::uint8_t> expected { 0xFF, 5, 0xFF, 5, 0xC3, 5, 0xC1, 0xC3 };
    EXPECT_EQ(data, expected);
    EXPECT_EQ(file[file.size() - 769], 0x0C);
}

TEST(Pcx, DecodesRunsThatCrossLinesAndEmptyRuns)
{
    // Some writers let a run go on into the next line, or write a run of none.
    Picture picture;
    picture.width = 4;
    picture.height = 2;
    picture.pixels.assign(8, 0);
    // Encoded only to get a header and palette that fit a 4 by 2 picture; its data is replaced
    // below.
    std::vector<std::uint8_t> file = encodePcx(picture, eightBit);
    // 0xC0 is a run of none, so its 9 must be read but not drawn. 0xC6 repeats 7 six times: four
    // fill the first line and two start the second, then 3 and 4 stand for themselves.
    const std::vector<std::uint8_t> data { 0xC0, 9, 0xC6, 7, 3, 4 };
    file.erase(file.begin() + 128, file.end() - 769);
    file.insert(file.begin() + 128, data.begin(), data.end());

    const PcxDecoded decoded = decodePcx(file);
    ASSERT_TRUE(decoded.picture) << decoded.error;
    const std::vector<std::uint8_t> expected { 7, 7, 7, 7, 7, 7, 3, 4 };
    EXPECT_EQ(decoded.picture->pixels, expected);
}

TEST(Pcx, RefusesMalformedFilesWithOneLine)
{
    // At 20 pixels a planar line takes 4 bytes, which is why a line length of 2, room for 16
    // pixels, is refused below.
    Picture small;
    small.width = 20;
    small.height = 10;
    small.pixels.assign(200, 3);
    const std::vector<std::uint8_t> planar = encodePcx(small, sixteenColourPlanar);
    const std::vector<std::uint8_t> eight = encodePcx(small, eightBit);
    using Change = std::function<void(std::vector<std::uint8_t>&)>;
    struct Case {
        const char* name;
        // A reference, so the two encoded files above must outlive the table.
        const std::vector<std::uint8_t>& base;
        Change change;
        const char* error; // a part of the message
    };
    // Words 4 and 6 hold the left and top edges, 8 and 10 the right and bottom, both inclusive.
    // Left 1 with right 0 is therefore 0 pixels wide, and right 4096 from left 0 is 4097, one over
    // the limit. Right 4095 passes the size check and must fail on the amount of data instead. The
    // 8-bit cut removes bytes from the middle, so the palette stays whole and truncation is what
    // gets reported.
    const Case cases[] = {
        { "0-byte file", planar, [](auto& f) { f.clear(); }, "empty" },
        { "shorter than a header", planar, [](auto& f) { f.resize(100); }, "too short" },
        { "header only", planar, [](auto& f) { f.resize(128); }, "truncated" },
        { "RLE cut short", planar, [](auto& f) { f.resize(f.size() - 3); }, "truncated" },
        { "run count without its byte", planar,
            [](auto& f) {
                // Keeps the header and adds a count of 5 with no byte after it to repeat.
                f.resize(128);
                f.push_back(0xC5);
            },
            "truncated" },
        { "8-bit data cut short", eight, [](auto& f) { f.erase(f.begin() + 130, f.begin() + 134); },
            "truncated" },
        { "not a PCX file", planar, [](auto& f) { f[0] = 'P'; }, "not a PCX picture" },
        { "version 3", planar, [](auto& f) { f[1] = 3; }, "version" },
        { "no encoding", planar, [](auto& f) { f[2] = 0; }, "encoding" },
        { "2 bits per pixel", planar, [](auto& f) { f[3] = 2; }, "pixel format" },
        { "8 bits in 3 planes", eight, [](auto& f) { f[65] = 3; }, "pixel format" },
        { "5 planes", planar, [](auto& f) { f[65] = 5; }, "pixel format" },
        { "width 0", planar, [](auto& f) { setWord(f, 4, 1), setWord(f, 8, 0); }, "no pixels" },
        { "height 0", planar, [](auto& f) { setWord(f, 6, 10), setWord(f, 10, 9); }, "no pixels" },
        { "too wide", planar, [](auto& f) { setWord(f, 8, 4096); }, "too large" },
        { "too high", planar, [](auto& f) { setWord(f, 10, 65535); }, "too large" },
        { "largest size with little data", eight,
            [](auto& f) { setWord(f, 8, 4095), setWord(f, 10, 4095), setWord(f, 66, 4096); },
            "too little for the picture's size" },
        { "line shorter than the width", planar, [](auto& f) { setWord(f, 66, 2); },
            "line length" },
        { "wrong palette marker", eight, [](auto& f) { f[f.size() - 769] = 0x0B; }, "palette" },
        { "8-bit without a palette", eight, [](auto& f) { f.resize(f.size() - 769); }, "palette" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, so each change starts from an undamaged file.
        std::vector<std::uint8_t> file = c.base;
        c.change(file);
        const PcxDecoded decoded = decodePcx(file);
        EXPECT_FALSE(decoded.picture);
        // Matching the reason shows that the intended check refused the file, not an earlier one.
        EXPECT_NE(decoded.error.find(c.error), std::string::npos) << decoded.error;
        EXPECT_EQ(decoded.error.find('\n'), std::string::npos);
    }
}

TEST(Pcx, LoadNamesTheFileInItsError)
{
    // A file that cannot be opened must come back as an error, not an exception. The path has to
    // be added by loadPcx, as decodePcx is given only bytes.
    const PcxDecoded decoded = loadPcx("/nonexistent/kansi.pcx");
    EXPECT_FALSE(decoded.picture);
    EXPECT_NE(decoded.error.find("/nonexistent/kansi.pcx"), std::string::npos);
}
