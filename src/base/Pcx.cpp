#include "base/Pcx.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t headerSize = 128;
constexpr std::size_t paletteSize = 1 + 256 * 3; // the marker byte, then the colours
constexpr std::uint8_t manufacturer = 0x0A;
constexpr std::uint8_t paletteMarker = 0x0C;
constexpr std::uint8_t runFlag = 0xC0;
// The count of a run has the six bits below the flag, so 63 is the most it can hold.
constexpr int longestRun = 63;

// Low byte first: 0x7F 0x02 gives 639. The caller must know that at + 1 is inside the data, which
// decodePcx ensures by checking the header's length first.
int readWord(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return bytes[at] | (bytes[at + 1] << 8);
}

void writeWord(std::vector<std::uint8_t>& bytes, std::size_t at, int value)
{
    bytes[at] = std::uint8_t(value & 0xFF);
    bytes[at + 1] = std::uint8_t((value >> 8) & 0xFF);
}

PcxDecoded failure(std::string error)
{
    PcxDecoded decoded;
    decoded.error = std::move(error);
    return decoded;
}

// Either one byte a pixel, or one bit a pixel in each of one to four planes, which makes 2 to 16
// colours.
bool supported(PcxFormat format)
{
    return (format.bitsPerPixel == 8 && format.planes == 1)
        || (format.bitsPerPixel == 1 && format.planes >= 1 && format.planes <= 4);
}

// Bytes for one line of one plane, rounded up: 10 pixels take 2 bytes at one bit each and 10 bytes
// at eight.
int bytesNeeded(int width, PcxFormat format)
{
    return (width * format.bitsPerPixel + 7) / 8;
}

// Unpacks the run-length stream a line at a time; a run may go on across lines and planes, as
// some writers let it.
class RunReader {
public:
    explicit RunReader(std::span<const std::uint8_t> data)
        : data(data)
    {
    }

    // Fills `out` with the next bytes: false once the data ends before it is full.
    bool read(std::span<std::uint8_t> out)
    {
        std::size_t filled = 0;
        while (filled < out.size()) {
            if (runLeft == 0) { // A run of none is harmless: it is skipped.
                if (at >= data.size())
                    return false;
                const std::uint8_t code = data[at++];
                if ((code & runFlag) == runFlag) {
                    if (at >= data.size())
                        return false;
                    runLeft = code & ~runFlag;
                    runByte = data[at++];
                } else {
                    runLeft = 1;
                    runByte = code;
                }
                continue;
            }
            const std::size_t count = std::min(std::size_t(runLeft), out.size() - filled);
            std::fill_n(out.begin() + std::ptrdiff_t(filled), count, runByte);
            filled += count;
            runLeft -= int(count);
        }
        return true;
    }

private:
    // Only a view, so the file's bytes must outlive the reader.
    std::span<const std::uint8_t> data;
    std::size_t at = 0;
    int runLeft = 0;
    std::uint8_t runByte = 0;
};

void appendRuns(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> line)
{
    for (std::size_t i = 0; i < line.size();) {
        const std::uint8_t byte = line[i];
        std::size_t run = 1;
        while (i + run < line.size() && line[i + run] == byte && run < longestRun)
            ++run;
        // A lone byte below 0xC0 goes out bare. One from 0xC0 up needs a count even when alone, or
        // it would be read back as a count itself: 0xC8 is written as 0xC1 0xC8.
        if (run > 1 || (byte & runFlag) == runFlag)
            out.push_back(std::uint8_t(runFlag | run));
        out.push_back(byte);
        i += run;
    }
}

} // namespace

std::vector<std::uint8_t> Picture::toRgb() const
{
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (std::uint8_t index : pixels) {
        const Rgb& colour = palette[index];
        rgb.push_back(colour.red);
        rgb.push_back(colour.green);
        rgb.push_back(colour.blue);
    }
    return rgb;
}

namespace {

// The steps of decoding, named so that the browser build can leave them out of ASYNCIFY's
// bookkeeping with decodePcx itself (src/app/CMakeLists.txt): none of them waits for anything.
namespace pcxDecoding {

// What the header tells of the picture's size and layout.
struct Header {
    PcxFormat format;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
};

// Reads the header into `header`: nothing, or why the file is no picture this decoder reads.
std::string readHeader(std::span<const std::uint8_t> file, Header& header)
{
    if (file.empty())
        return "empty file";
    if (file[0] != manufacturer)
        return "not a PCX picture";
    if (file.size() < headerSize)
        return "file too short for a PCX header";
    if (file.size() > maxPcxFileSize)
        return "file too large";
    if (file[1] != 5)
        return "unsupported PCX version " + std::to_string(file[1]) + " (need 5)";
    if (file[2] != 1)
        return "unsupported PCX encoding " + std::to_string(file[2]) + " (need RLE)";

    header.format = { file[3], file[65] };
    if (!supported(header.format))
        return "unsupported pixel format: " + std::to_string(header.format.bitsPerPixel)
            + " bits in " + std::to_string(header.format.planes) + " planes";

    const int left = readWord(file, 4);
    const int top = readWord(file, 6);
    const int right = readWord(file, 8);
    const int bottom = readWord(file, 10);
    if (right < left || bottom < top)
        return "picture has no pixels";
    header.width = right - left + 1;
    header.height = bottom - top + 1;
    if (header.width > maxPictureSide || header.height > maxPictureSide)
        return "picture too large: " + std::to_string(header.width) + "x"
            + std::to_string(header.height) + " (at most " + std::to_string(maxPictureSide)
            + " a side)";

    header.bytesPerLine = readWord(file, 66);
    if (header.bytesPerLine < bytesNeeded(header.width, header.format))
        return "line length too short for the picture's width";
    return {};
}

// Reads the palette into `picture`: 256 colours after the data for an 8-bit picture, which
// moves `dataEnd` before them, or 16 in the header. Nothing, or what is wrong.
std::string readPalette(std::span<const std::uint8_t> file, const Header& header, Picture& picture,
    std::size_t& dataEnd)
{
    if (header.format.bitsPerPixel != 8) {
        for (std::size_t i = 0; i < 16; ++i) {
            const std::size_t at = 16 + i * 3;
            picture.palette[i] = { file[at], file[at + 1], file[at + 2] };
        }
        return {};
    }
    if (file.size() < headerSize + paletteSize || file[file.size() - paletteSize] != paletteMarker)
        return "256-colour palette missing at the end of the file";
    dataEnd = file.size() - paletteSize;
    for (std::size_t i = 0; i < 256; ++i) {
        const std::size_t at = dataEnd + 1 + i * 3;
        picture.palette[i] = { file[at], file[at + 1], file[at + 2] };
    }
    return {};
}

// One unpacked line into a row of the picture's pixels: a byte of its own for each at 8 bits,
// else a bit from each plane. A plane at a time across the row, eight pixels to a byte and none
// for a byte with no bit set: a slow phone decodes each picture as it is due.
void unpackLine(std::span<const std::uint8_t> line, const Header& header, std::uint8_t* row)
{
    const std::size_t width = std::size_t(header.width);
    if (header.format.bitsPerPixel == 8) {
        std::copy_n(line.begin(), width, row);
        return;
    }
    std::fill_n(row, width, std::uint8_t(0));
    for (int plane = 0; plane < header.format.planes; ++plane) {
        const std::span<const std::uint8_t> bits
            = line.subspan(std::size_t(plane) * std::size_t(header.bytesPerLine),
                std::size_t(header.bytesPerLine));
        for (std::size_t x = 0; x < width; x += 8) {
            const std::uint8_t packed = bits[x / 8];
            if (packed == 0)
                continue;
            for (std::size_t i = x; i < std::min(x + 8, width); ++i)
                row[i] |= std::uint8_t(((packed >> (7 - i % 8)) & 1) << plane);
        }
    }
}

// Unpacks the run-length `data` into the picture's pixels: nothing, or what is wrong.
std::string readPixels(std::span<const std::uint8_t> data, const Header& header, Picture& picture)
{
    // Two bytes of data unpack to 63 at most, so a file too short for the picture is turned
    // away before anything is allocated for it.
    const std::uint64_t unpackedSize = std::uint64_t(header.height)
        * std::uint64_t(header.format.planes) * std::uint64_t(header.bytesPerLine);
    if (unpackedSize > std::uint64_t(data.size()) * longestRun)
        return "picture data truncated: too little for the picture's size";

    picture.width = header.width;
    picture.height = header.height;
    picture.pixels.resize(std::size_t(header.width) * std::size_t(header.height));
    std::vector<std::uint8_t> line(
        std::size_t(header.format.planes) * std::size_t(header.bytesPerLine));
    RunReader reader(data);
    for (int y = 0; y < header.height; ++y) {
        if (!reader.read(line))
            return "picture data truncated";
        unpackLine(line, header, &picture.at(0, y));
    }
    return {};
}

} // namespace pcxDecoding

} // namespace

PcxDecoded decodePcx(std::span<const std::uint8_t> file)
{
    using namespace pcxDecoding;
    Header header;
    if (std::string problem = readHeader(file, header); !problem.empty())
        return failure(std::move(problem));
    Picture picture;
    std::size_t dataEnd = file.size();
    if (std::string problem = readPalette(file, header, picture, dataEnd); !problem.empty())
        return failure(std::move(problem));
    const std::span<const std::uint8_t> data = file.subspan(headerSize, dataEnd - headerSize);
    if (std::string problem = readPixels(data, header, picture); !problem.empty())
        return failure(std::move(problem));

    PcxDecoded decoded;
    decoded.picture = std::move(picture);
    decoded.format = header.format;
    return decoded;
}

PcxDecoded loadPcx(const std::string& path)
{
    // Opened without blocking and checked before reading, so that a FIFO, a device or a folder
    // given as the picture is turned away at once instead of waited on or read for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return failure(path + ": cannot open: " + std::strerror(errno));
    struct stat status { };
    if (::fstat(fd, &status) != 0) {
        // Kept aside because close may change errno before the message is made.
        const int error = errno;
        ::close(fd);
        return failure(path + ": cannot read: " + std::strerror(error));
    }
    std::string problem;
    if (S_ISDIR(status.st_mode))
        problem = "a folder, not a picture";
    else if (!S_ISREG(status.st_mode))
        problem = "not a regular file";
    else if (status.st_size == 0)
        problem = "empty file";
    else if (std::uint64_t(status.st_size) > maxPcxFileSize)
        problem
            = "file too large (at most " + std::to_string(maxPcxFileSize / (1024 * 1024)) + " MiB)";
    if (!problem.empty()) {
        ::close(fd);
        return failure(path + ": " + problem);
    }

    // A file that shrinks while it is read ends up short and is refused as truncated.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    // A read may give less than was asked for or be interrupted by a signal, so it goes on until
    // the size from fstat is reached. Bytes added to the file after that are not read.
    while (got < bytes.size()) {
        const ssize_t count = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            const int error = errno;
            ::close(fd);
            return failure(path + ": cannot read: " + std::strerror(error));
        }
        if (count == 0)
            break;
        got += std::size_t(count);
    }
    ::close(fd);
    bytes.resize(got);
    PcxDecoded decoded = decodePcx(bytes);
    // The decoder knows no path, so its messages get one here.
    if (!decoded.picture)
        decoded.error = path + ": " + decoded.error;
    return decoded;
}

// The asserts vanish in a build with NDEBUG, so the caller must itself keep to a supported format,
// sides within the limit and exactly width times height pixels.
std::vector<std::uint8_t> encodePcx(const Picture& picture, PcxFormat format)
{
    assert(supported(format));
    assert(picture.width >= 1 && picture.width <= maxPictureSide);
    assert(picture.height >= 1 && picture.height <= maxPictureSide);
    assert(picture.pixels.size() == std::size_t(picture.width) * std::size_t(picture.height));

    // A width of 17 at one bit needs 3 bytes and is padded to 4.
    int bytesPerLine = bytesNeeded(picture.width, format);
    bytesPerLine += bytesPerLine % 2; // Lines are an even number of bytes long.

    // Left and top keep these zeros, so the right and bottom corners below are the sides less one.
    std::vector<std::uint8_t> out(headerSize, 0);
    out[0] = manufacturer;
    out[1] = 5;
    out[2] = 1;
    out[3] = std::uint8_t(format.bitsPerPixel);
    writeWord(out, 8, picture.width - 1);
    writeWord(out, 10, picture.height - 1);
    writeWord(out, 12, 96);
    writeWord(out, 14, 96);
    // Written for every format, though the decoder reads these colours only for one-bit planes.
    for (std::size_t i = 0; i < 16; ++i) {
        out[16 + i * 3] = picture.palette[i].red;
        out[17 + i * 3] = picture.palette[i].green;
        out[18 + i * 3] = picture.palette[i].blue;
    }
    out[65] = std::uint8_t(format.planes);
    writeWord(out, 66, bytesPerLine);
    writeWord(out, 68, 1); // colour palette

    std::vector<std::uint8_t> line(static_cast<std::size_t>(bytesPerLine));
    for (int y = 0; y < picture.height; ++y) {
        for (int plane = 0; plane < format.planes; ++plane) {
            // Bits are only ever switched on below, so the previous plane must be cleared; this
            // also makes the padding zero.
            std::fill(line.begin(), line.end(), std::uint8_t(0));
            for (int x = 0; x < picture.width; ++x) {
                const std::uint8_t index = picture.at(x, y);
                if (format.bitsPerPixel == 8) {
                    line[std::size_t(x)] = index;
                } else {
                    // An index too large for the planes would lose its upper bits: 17 in four
                    // planes would be stored as 1.
                    assert(index < (1 << format.planes));
                    if ((index >> plane) & 1)
                        line[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
                }
            }
            // Packed line by line, so no run crosses into the next plane or row.
            appendRuns(out, line);
        }
    }

    if (format.bitsPerPixel == 8) {
        // The decoder finds the palette by counting back from the end of the file, so nothing may
        // be appended after it.
        out.push_back(paletteMarker);
        for (const Rgb& colour : picture.palette) {
            out.push_back(colour.red);
            out.push_back(colour.green);
            out.push_back(colour.blue);
        }
    }
    return out;
}
