// Feeds arbitrary bytes to the PCX decoder: it must answer every input with a picture or an
// error, never a crash, an overrun or a runaway allocation.
#include "base/Pcx.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const PcxDecoded decoded = decodePcx({ data, size });
    if (decoded.picture) {
        const Picture& picture = *decoded.picture;
        if (picture.width < 1 || picture.height < 1 || picture.width > maxPictureSide
            || picture.height > maxPictureSide
            || picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
            std::abort();
        // What decodes must encode and decode back to the same pixels.
        const PcxDecoded again = decodePcx(encodePcx(picture, decoded.format));
        if (!again.picture || again.picture->pixels != picture.pixels)
            std::abort();
    } else if (decoded.error.empty()) {
        std::abort();
    }
    return 0;
}
