#include "console/NumberFormat.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

TEST(NumberFormat, Values)
{
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        { 0.0f, " 0 " },
        { -0.0f, " 0 " },
        { 1.0f, " 1 " },
        { 1000000.0f, " 1000000 " },
        { -5000.0f, "-5000 " },
        { 10000000.0f, " 1E+07 " },
        { -10000000.0f, "-1E+07 " },
        { 9999999.0f, " 9999999 " },
        { 12345678.0f, " 1.234568E+07 " },
        { 5.5f, " 5.5 " },
        { 0.5f, " .5 " },
        { -0.5f, "-.5 " },
        { 11.5f, " 11.5 " },
        { 5.55f, " 5.55 " },
        { 0.1f, " .1 " },
        { 0.01f, " .01 " },
        { 0.001f, " 1E-03 " },
        { 1234.567f, " 1234.567 " },
        { 1234.5678f, " 1234.568 " },
        { 123456.78f, " 123456.8 " },
        { 21.0f, " 21 " },
        { -20.0f, "-20 " },
        { 301740.0f, " 301740 " },
        { 3e38f, " 3E+38 " },
        { 1e-30f, " 1E-30 " },
        // The ends of the floats: every one of their exact digits counts in the rounding.
        { std::numeric_limits<float>::max(), " 3.402823E+38 " },
        { -std::numeric_limits<float>::max(), "-3.402823E+38 " },
        { std::numeric_limits<float>::min(), " 1.175494E-38 " },
        { std::numeric_limits<float>::denorm_min(), " 1.401298E-45 " },
        // A half in the eighth digit rounds up, also where the seventh digit is even.
        { 1864738.5f, " 1864739 " },
        { 1000000.5f, " 1000001 " },
        { -1000000.5f, "-1000001 " },
        { 1234567.5f, " 1234568 " },
        { 12345665.0f, " 1.234567E+07 " },
        { 9999999.5f, " 1E+07 " },
        { 1000000.25f, " 1000000 " },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(formatNumber(c.value), c.text);
    }
}

TEST(NumberFormat, NonFiniteValuesGiveShortText)
{
    EXPECT_EQ(formatNumber(std::numeric_limits<float>::quiet_NaN()), " NaN ");
    EXPECT_EQ(formatNumber(std::numeric_limits<float>::infinity()), " Inf ");
    // The minus takes the place of the leading blank.
    EXPECT_EQ(formatNumber(-std::numeric_limits<float>::infinity()), "-Inf ");
}
