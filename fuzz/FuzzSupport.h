#pragma once

#include "console/Key.h"
#include "console/Utf8.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// A failed check aborts, which the fuzzer reports as a crash together with the input.
#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "check failed: %s\n", #condition);                                \
            std::fprintf(stderr, "" __VA_ARGS__);                                                  \
            std::fputc('\n', stderr);                                                              \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

// The keys a stream of bytes stands for, the way a player's terminal might send them: UTF-8
// text, CR or LF for Enter, BS or DEL for Backspace, ESC and the never-valid byte 0xFF for a
// special key. Other control characters come through as characters, which the console must
// refuse; bytes that are not valid UTF-8 are dropped.
inline std::vector<Key> keysFromBytes(const std::uint8_t* data, std::size_t size)
{
    std::vector<Key> keys;
    Utf8Decoder decoder;
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t byte = data[i];
        if (byte == 0xFF || byte == 0x1B) {
            decoder.reset();
            keys.push_back(Key::other());
            continue;
        }
        const std::optional<char32_t> c = decoder.feed(byte);
        if (!c)
            continue;
        if (*c == U'\r' || *c == U'\n')
            keys.push_back(Key::enter());
        else if (*c == U'\b' || *c == 0x7F)
            keys.push_back(Key::backspace());
        else
            keys.push_back(Key::text(*c));
    }
    return keys;
}
