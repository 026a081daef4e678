#include "artwork/Png.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

std::vector<std::uint8_t> bytes(std::string_view text)
{
    return { text.begin(), text.end() };
}

std::uint32_t bigEndian(const std::vector<std::uint8_t>& data, std::size_t at)
{
    return std::uint32_t(data[at]) << 24 | std::uint32_t(data[at + 1]) << 16
        | std::uint32_t(data[at + 2]) << 8 | data[at + 3];
}

TEST(Png, ChecksumsMatchTheirPublishedCheckValues)
{
    EXPECT_EQ(crc32(bytes("123456789")), 0xCBF43926u);
    EXPECT_EQ(crc32(bytes("IEND")), 0xAE426082u);
    EXPECT_EQ(adler32(bytes("Wikipedia")), 0x11E60398u);
}

// Walks the chunks: each length, type and CRC must agree, and the image data must be stored
// blocks that together hold every row behind its filter byte.
TEST(Png, ChunksAndStoredBlocksHoldEveryRow)
{
    for (const int side : { 1, 3, 200 }) { // 200 × 200 needs three stored blocks
        SCOPED_TRACE(side);
        std::vector<std::uint8_t> rgba(std::size_t(side) * side * 4);
        for (std::size_t i = 0; i < rgba.size(); ++i)
            rgba[i] = std::uint8_t(i * 7);
        const std::vector<std::uint8_t> png = encodePng(side, side, rgba);
        ASSERT_EQ(std::string_view(reinterpret_cast<const char*>(png.data()), 8),
            std::string_view("\x89PNG\r\n\x1A\n", 8));

        std::vector<std::string> types;
        std::vector<std::uint8_t> zlib;
        std::size_t at = 8;
        while (at < png.size()) {
            ASSERT_LE(at + 12, png.size());
            const std::uint32_t length = bigEndian(png, at);
            ASSERT_LE(at + 12 + length, png.size());
            const std::span<const std::uint8_t> typed(png.data() + at + 4, length + 4);
            EXPECT_EQ(bigEndian(png, at + 8 + length), crc32(typed));
            types.emplace_back(reinterpret_cast<const char*>(typed.data()), 4);
            if (types.back() == "IHDR") {
                ASSERT_EQ(length, 13u);
                EXPECT_EQ(bigEndian(png, at + 8), std::uint32_t(side));
                EXPECT_EQ(bigEndian(png, at + 12), std::uint32_t(side));
                EXPECT_EQ(png[at + 16], 8); // bits
                EXPECT_EQ(png[at + 17], 6); // RGBA
            }
            if (types.back() == "IDAT")
                zlib.insert(zlib.end(), typed.begin() + 4, typed.end());
            at += 12 + length;
        }
        EXPECT_EQ(types, (std::vector<std::string> { "IHDR", "IDAT", "IEND" }));

        ASSERT_GE(zlib.size(), 6u);
        EXPECT_EQ((zlib[0] * 256 + zlib[1]) % 31, 0); // the zlib header's check bits
        std::vector<std::uint8_t> raw;
        std::size_t block = 2;
        bool last = false;
        while (!last) {
            ASSERT_LE(block + 5, zlib.size());
            last = zlib[block] & 1;
            EXPECT_EQ(zlib[block] >> 1, 0); // stored
            const std::size_t length = zlib[block + 1] | zlib[block + 2] << 8;
            EXPECT_EQ(length ^ 0xFFFF, std::size_t(zlib[block + 3] | zlib[block + 4] << 8));
            ASSERT_LE(block + 5 + length, zlib.size());
            raw.insert(raw.end(), zlib.begin() + std::ptrdiff_t(block + 5),
                zlib.begin() + std::ptrdiff_t(block + 5 + length));
            block += 5 + length;
        }
        ASSERT_EQ(block + 4, zlib.size());
        EXPECT_EQ(bigEndian(zlib, block), adler32(raw));

        std::vector<std::uint8_t> expected;
        for (int y = 0; y < side; ++y) {
            expected.push_back(0);
            expected.insert(expected.end(), rgba.begin() + std::ptrdiff_t(y) * side * 4,
                rgba.begin() + std::ptrdiff_t(y + 1) * side * 4);
        }
        EXPECT_EQ(raw, expected);
    }
}

} // namespace
