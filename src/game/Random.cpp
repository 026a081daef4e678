#include "game/Random.h"

#include <cassert>
#include <chrono>

ClockRandom::ClockRandom()
    : engine(static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()))
{
}

int ClockRandom::draw(int count)
{
    assert(count >= 1);
    // RND has 24 bits, as a single does, so it is exactly below 1 and RND * count never
    // reaches count.
    const double rnd = static_cast<double>(engine() >> 40) / 16777216.0;
    return static_cast<int>(rnd * count);
}
