#pragma once

#include "base/Key.h"
#include "base/KeyParser.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

// A failed check prints what failed (a printf format and its values follow the condition) and
// aborts, which the fuzzer reports as a crash together with the input.
#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "check failed: %s\n", #condition);                                \
            std::fprintf(stderr, __VA_ARGS__);                                                     \
            std::fputc('\n', stderr);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// The keys the terminal's parser makes of a byte stream, fed to it in bursts of `burst` bytes
// (all at once for 0), as reads from a terminal come, and flushed at the end. Whatever the
// bytes, a text key must be a real character and never a control character.
inline std::vector<Key> keysFromBytes(
    const std::uint8_t* data, std::size_t size, std::size_t burst = 0)
{
    std::vector<Key> keys;
    KeyParser parser;
    const std::size_t step = burst == 0 ? std::max<std::size_t>(size, 1) : burst;
    for (std::size_t at = 0; at < size; at += step) {
        const std::string_view bytes(
            reinterpret_cast<const char*>(data + at), std::min(step, size - at));
        for (const Key& key : parser.feed(bytes)) {
            const char32_t c = key.character;
            FUZZ_CHECK(key.kind != Key::Kind::Character
                    || (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && c <= 0x10FFFF
                        && !(c >= 0xD800 && c <= 0xDFFF)),
                "text key U+%X", static_cast<unsigned>(c));
            keys.push_back(key);
        }
    }
    if (const std::optional<Key> last = parser.flush())
        keys.push_back(*last);
    FUZZ_CHECK(!parser.pending(), "a sequence left open after the flush");
    return keys;
}
