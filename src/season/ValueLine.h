#pragma once

#include "console/Console.h"

#include <string_view>

// A label followed directly by a number in the game's format, as one line.
inline void printValueLine(Console& console, std::string_view label, float value)
{
    console.print(label);
    console.printNumber(value);
    console.endLine();
}
