#include "base/FloatText.h"

#include "base/FieldText.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace {

std::uint32_t bitsOf(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// What the C library writes: the reference in these tests, never in the game.
std::string printed(const char* format, double value)
{
    char text[256];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string printed(const char* format, int precision, double value)
{
    char text[256];
    std::snprintf(text, sizeof text, format, precision, value);
    return text;
}

// The C library's exact digits of a float, from its %e with room for all of them.
DecimalDigits printedDigits(float value)
{
    const std::string text = printed("%.150e", std::fabs(static_cast<double>(value)));
    const std::size_t e = text.find('e');
    return decimalDigits(text.substr(0, 1) + text.substr(2, e - 2), std::atoi(&text[e + 1]));
}

// What the C library reads: the float's bits, or nothing where it reads an infinity.
std::optional<std::uint32_t> readByCLibrary(const std::string& text)
{
    const float value = std::strtof(text.c_str(), nullptr);
    if (std::isinf(value))
        return std::nullopt;
    return bitsOf(value);
}

std::optional<std::uint32_t> readBits(const std::string& text)
{
    const std::optional<float> value = readNumber(text);
    if (!value)
        return std::nullopt;
    return bitsOf(*value);
}

} // namespace

TEST(FloatText, NumberTextWritesNineDigitsThatReadBackTheSame)
{
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        { 0.0f, "0" },
        { -0.0f, "-0" },
        { 1.0f, "1" },
        { -1234.5f, "-1234.5" },
        { 0.1f, "0.100000001" },
        { 1.0f / 3, "0.333333343" },
        { 16777216.0f, "16777216" },
        { 123456789.0f, "123456792" },
        { std::numeric_limits<float>::denorm_min(), "1.40129846e-45" },
        { -std::numeric_limits<float>::denorm_min(), "-1.40129846e-45" },
        { 0x1.fffffcp-127f, "1.17549421e-38" }, // the largest below the normal floats
        { FLT_MIN, "1.17549435e-38" },
        { FLT_MAX, "3.40282347e+38" },
        { -FLT_MAX, "-3.40282347e+38" },
        // Points while the exponent is from -4 to 8, an exponent of two digits or more outside.
        { 100000000.0f, "100000000" },
        { 999999936.0f, "999999936" },
        { 1e9f, "1e+09" },
        { 1e10f, "1e+10" },
        { 0.000123f, "0.000123000005" },
        { 0.0001f, "9.99999975e-05" },
        { 1e-10f, "1.00000001e-10" },
        // A 5 with nothing after it goes to the even digit.
        { 0x1p-14f, "6.10351562e-05" },
        { 0x1p-13f, "0.000122070312" },
        { 0x1.8p-12f, "0.000366210938" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(numberText(c.value), c.text);
        const std::optional<float> read = readNumber(c.text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(bitsOf(*read), bitsOf(c.value));
    }
}

TEST(FloatText, ReadNumberTakesTheNearestFloat)
{
    struct Case {
        const char* text;
        float value;
    };
    const float tiny = std::numeric_limits<float>::denorm_min();
    const Case cases[] = {
        { "0", 0.0f },
        { "-0", -0.0f },
        { "0.000e-5", 0.0f },
        { "-0.000", -0.0f },
        { "00000000000000000000001", 1.0f },
        { "1e0000000000000000000001", 10.0f },
        { "1e+10", 1e10f },
        { "1e-10", 1e-10f },
        { "1e38", 1e38f },
        { "0.1", 0.1f },
        { "-2.5e-3", -2.5e-3f },
        // Below half the smallest float is zero; at half or just above, the smallest.
        { "1e-50", 0.0f },
        { "-1e-50", -0.0f },
        { "1e-99999999999999999999", 0.0f },
        { "7.00649232e-46", 0.0f },
        { "7.0064924e-46", tiny },
        { "1e-45", tiny },
        // Either side of one and a half steps, where a tie would go up to two.
        { "2.1019476964872256e-45", tiny },
        { "2.1019476964872257e-45", tiny * 2 },
        // Just below the midpoint between the largest float and the next power of two.
        { "3.4028235677973366e38", FLT_MAX },
        { "1.17549428e-38", 0x1.fffffcp-127f },
        // Ties go to the float whose last bit is 0.
        { "16777217", 16777216.0f },
        { "16777219", 16777220.0f },
        { "8388608.5", 8388608.0f },
        { "8388609.5", 8388610.0f },
        { "1048576.0625", 1048576.0f },
        { "1048576.1875", 1048576.25f },
        // Digits far past a double's decide it.
        { "16777217.00000000000001", 16777218.0f },
        { "16777216.99999999999999", 16777216.0f },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<float> read = readNumber(c.text);
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(bitsOf(*read), bitsOf(c.value));
    }
}

TEST(FloatText, ReadNumberRefusesWhatNoWriterWrites)
{
    for (const char* text : { "", "-", "+1", ".5", "5.", "-.5", "1E5", "1e", "1e+", "1e-", " 1",
             "1 ", "0x1p3", "1,5", "--1", "1..2", "1.2.3", "1e5.5", "1e+5e5", "1e39", "-1e39",
             "3.4028235677973367e38", "1e99999999999999999999", "1.00000000000000000000000",
             "infinity", "INF", "+inf", "+nan", "nan(1)", "NaN" }) {
        SCOPED_TRACE(text);
        EXPECT_EQ(readNumber(text), std::nullopt);
    }
    EXPECT_TRUE(std::isinf(*readNumber("inf")) && *readNumber("inf") > 0);
    EXPECT_TRUE(std::isinf(*readNumber("-inf")) && *readNumber("-inf") < 0);
    EXPECT_TRUE(std::isnan(*readNumber("nan")) && !std::signbit(*readNumber("nan")));
    EXPECT_TRUE(std::isnan(*readNumber("-nan")) && std::signbit(*readNumber("-nan")));
}

TEST(FloatText, AgreesWithTheCLibraryOnRandomFloats)
{
    std::mt19937 random(20270104);
    for (int i = 0; i < 300000; ++i) {
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value))
            continue;
        const DecimalDigits exact = exactDigits(value);
        const DecimalDigits reference = printedDigits(value);
        const std::string text = numberText(value);
        if (exact.digits != reference.digits || exact.exponent != reference.exponent
            || text != printed("%.9g", value) || readBits(text) != bitsOf(value)) {
            ADD_FAILURE() << printed("%a", value) << ": " << exact.digits << " e" << exact.exponent
                          << ", " << text;
            return;
        }
    }
}

TEST(FloatText, AgreesWithTheCLibraryOnRandomDecimals)
{
    std::mt19937 random(19980101);
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += static_cast<char>('0' + random() % 10);
        return text;
    };
    for (int i = 0; i < 300000; ++i) {
        std::string text;
        if (i % 2 == 0) {
            // Any number of the reader's form, from far below the floats to beyond them.
            text = (random() % 2 ? "-" : "") + digits(1 + random() % 9);
            if (random() % 2)
                text += "." + digits(1 + random() % 13);
            if (random() % 4)
                text += "e" + std::to_string(static_cast<int>(random() % 100) - 60);
        } else {
            // Close to a midpoint between two floats, where rounding is decided.
            const float below
                = std::bit_cast<float>(static_cast<std::uint32_t>(random() % 0x7F7FFFFF));
            const double midpoint
                = (static_cast<double>(below) + std::nextafter(below, INFINITY)) / 2;
            text = printed("%.*e", static_cast<int>(random() % 17), midpoint);
        }
        if (text.size() > 24)
            continue;
        if (readBits(text) != readByCLibrary(text)) {
            ADD_FAILURE() << text << " read as " << printed("%a", readNumber(text).value_or(NAN));
            return;
        }
    }
}
