#pragma once

// What the painter's three rooms share: the price of what cannot be sent, and what a blank is.

#include <limits>
#include <string>

namespace painter {

// The price of a way the terminal does not have; a sum of a few stays far from overflow.
constexpr int never = std::numeric_limits<int>::max() / 4;

inline int lengthOf(const std::string& sequence)
{
    return sequence.empty() ? never : static_cast<int>(sequence.size());
}

// A blank shows only its background, whatever the pen's foreground; in reverse it shows the
// foreground instead.
template <typename Look> bool isBlank(char32_t character, const Look& look)
{
    return character == U' ' && !look.reverse;
}

} // namespace painter
