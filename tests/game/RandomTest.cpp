#include "game/Random.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

constexpr std::uint64_t largestOutput = std::numeric_limits<std::uint64_t>::max();

std::vector<int> drawMany(Random& random, int count, int draws)
{
    std::vector<int> values;
    for (int i = 0; i < draws; ++i)
        values.push_back(random.draw(count));
    return values;
}

} // namespace

TEST(ScaledDraw, StaysBelowTheCountEvenAtTheLargestOutput)
{
    struct Case {
        std::uint64_t output;
        int count;
        int expected;
    };
    const Case cases[] = {
        { 0, 1, 0 },
        { largestOutput, 1, 0 },
        { 0, 2, 0 },
        { std::uint64_t { 1 } << 63, 2, 1 },
        { (std::uint64_t { 1 } << 63) - 1, 2, 0 },
        { largestOutput, 2, 1 },
        { largestOutput, 21, 20 },
        { largestOutput, 70, 69 },
        // RND * count comes within count / 2^24 of count here, and must still stay below it.
        { largestOutput, 1 << 24, (1 << 24) - 1 },
        { largestOutput, INT_MAX, INT_MAX - 128 },
        // Only the top 24 bits count, as RND has no more.
        { (std::uint64_t { 1 } << 40) - 1, 1 << 24, 0 },
        { std::uint64_t { 1 } << 40, 1 << 24, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.output << " over " << c.count);
        EXPECT_EQ(scaledDraw(c.output, c.count), c.expected);
    }
}

// The draws the game makes, counted over enough draws that each value is expected 1000 times.
// The generator is seeded, so the test draws the same numbers every run and cannot flake; the
// bound is the chi-square value that a uniform source exceeds once in a thousand seeds.
TEST(ClockRandom, DrawsCoverTheRangeUniformly)
{
    struct Case {
        int count;
        double bound; // chi-square at 0.1 %, count - 1 degrees of freedom
    };
    const Case cases[] = { { 2, 10.828 }, { 10, 27.877 }, { 21, 45.315 }, { 70, 111.055 } };
    ClockRandom random(20261223);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        constexpr int perValue = 1000;
        std::vector<int> seen(static_cast<std::size_t>(c.count), 0);
        for (int value : drawMany(random, c.count, c.count * perValue)) {
            ASSERT_GE(value, 0);
            ASSERT_LT(value, c.count);
            seen[static_cast<std::size_t>(value)] += 1;
        }
        EXPECT_GT(seen.front(), 0);
        EXPECT_GT(seen.back(), 0);
        double chiSquare = 0;
        for (int observed : seen)
            chiSquare += (observed - perValue) * (observed - perValue) / double { perValue };
        EXPECT_LT(chiSquare, c.bound);
    }
}

TEST(ClockRandom, ASeedReplaysAndTheClockDoesNot)
{
    ClockRandom seeded(90252);
    ClockRandom sameSeed(90252);
    ClockRandom otherSeed(90253);
    const std::vector<int> game = drawMany(seeded, 1000, 32);
    EXPECT_EQ(drawMany(sameSeed, 1000, 32), game);
    EXPECT_NE(drawMany(otherSeed, 1000, 32), game);

    ClockRandom first;
    // The clock must have moved on before the second generator takes its seed from it.
    const auto seededAt = std::chrono::high_resolution_clock::now();
    while (std::chrono::high_resolution_clock::now() == seededAt) { }
    ClockRandom second;
    EXPECT_NE(drawMany(first, 1000, 32), drawMany(second, 1000, 32));
}
