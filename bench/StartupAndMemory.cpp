/*
 * Times the game from launch to its first main menu and through a year of play, reads its peak
 * memory and prints both. Each measurement starts its own session, sends the opening keys in one
 * go and waits up to 10 seconds for the menu prompt. A wait that runs out gives an empty optional,
 * which is printed as a line saying so.
 */
#include "StartupAndMemory.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// From "VmHWM:   5120 kB" the six-character label is cut, and stol skips the blanks and stops
// before the unit, giving 5120. Without such a line the result is -1.
long peakKiB(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(file, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

} // namespace

std::optional<double> timeToMainMenu(const GameFolder& folder)
{
    const Clock::time_point start = Clock::now();
    auto game = folder.start();
    game->type(toMainMenu);
    if (!game->waitForRow(23, "Valintani :", 10s))
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::optional<Year> playYear(const GameFolder& folder)
{
    const Clock::time_point start = Clock::now();
    auto game = folder.start();
    game->type(toMainMenu);
    if (!game->waitForRow(23, "Valintani :", 10s))
        return std::nullopt;
    const bool reached = game->waitFor(
        [&] {
            // The prompt also stands on this year's menus, so row 6 must show 1999 too.
            if (game->rowText(6).find("/ 1999") != std::string::npos
                && game->rowText(23).find("Valintani :") != std::string::npos)
                return true;
            game->type("6\r");
            return false;
        },
        120s);
    if (!reached)
        return std::nullopt;
    // Read while the session still lives, since the /proc entry goes with the process.
    const long peak = peakKiB(game->pid());
    return Year { peak, std::chrono::duration<double>(Clock::now() - start).count() };
}

void printStartupAndMemory(const GameFolder& folder)
{
    std::printf("\nThe program itself in a pseudo-terminal (xterm-256color):\n");
    if (const std::optional<double> ms = timeToMainMenu(folder))
        std::printf("  start to first main menu, keys typed ahead: %.1f ms\n", *ms);
    else
        std::printf("  start to first main menu: never reached\n");
    if (const std::optional<Year> year = playYear(folder))
        std::printf("  a whole year of training to the next year's menu: peak memory %ld KiB "
                    "(the year took %.0f ms)\n",
            year->peakKiB, year->seconds * 1000);
    else
        std::printf("  a whole year: the next year's menu never came\n");
}
