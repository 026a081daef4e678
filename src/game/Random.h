#pragma once

#include <cstdint>
#include <random>

// The one source of chance in the game, behind an interface so that tests can script it.
class Random {
public:
    virtual ~Random() = default;
    // A whole number from 0 to count - 1, each equally likely; count is at least 1.
    virtual int draw(int count) = 0;
};

// INT(RND * count) + offset: a whole number from offset to offset + count - 1.
inline int randomDraw(Random& random, int count, int offset)
{
    return random.draw(count) + offset;
}

// A uniform generator seeded once from the clock, so every run plays differently.
class ClockRandom : public Random {
public:
    ClockRandom();
    explicit ClockRandom(std::uint64_t seed)
        : engine(seed)
    {
    }
    int draw(int count) override;

private:
    std::mt19937_64 engine;
};
