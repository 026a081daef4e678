#pragma once

#include "console/Console.h"

#include <string_view>

// Prints a text of several lines, each on its own row as printLine prints it. A paragraph stays
// one message, its rows apart by "\n", so that a translation words the whole of it and breaks
// its rows where its own language needs.
inline void printLines(Console& console, std::string_view text)
{
    for (;;) {
        const std::size_t end = text.find('\n');
        console.printLine(text.substr(0, end));
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}
