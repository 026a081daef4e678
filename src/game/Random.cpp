#include "game/Random.h"

#include <cassert>
#include <chrono>

int scaledDraw(std::uint64_t generatorOutput, int count)
{
    assert(count >= 1);
    // 24 bits, as a float holds, so that every fraction is exact in the double.
    const double rnd = static_cast<double>(generatorOutput >> 40) / 16777216.0;
    return static_cast<int>(rnd * count);
}

ClockRandom::ClockRandom()
    : engine(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()))
{
}

int ClockRandom::draw(int count)
{
    return scaledDraw(engine(), count);
}
