#pragma once

#include "GameFolder.h"

#include <optional>
#include <string_view>

// The keys that lead from the start to the first main menu.
inline constexpr std::string_view toMainMenu = " Penkkiurheilija\r2\r3\r ";

struct Year {
    long peakKiB;
    double seconds;
};

// Milliseconds from starting the program until its first main menu is on the terminal, every
// key typed ahead at once so that only the program's own work counts.
std::optional<double> timeToMainMenu(const GameFolder& folder);
// A whole year of training answers, every other wait taken by a key: the peak memory once the
// next year's first menu is there.
std::optional<Year> playYear(const GameFolder& folder);
// Both of the above on the terminal, as the benchmark's table of the program itself.
void printStartupAndMemory(const GameFolder& folder);
