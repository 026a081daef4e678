#include "base/FloatText.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// A whole number in base 10^9, the lowest limb first: a float's digits take at most 13 limbs.
using Limbs = std::vector<std::uint32_t>;
constexpr std::uint32_t limbBase = 1000000000;
constexpr std::uint32_t infinityBits = 0x7F800000;

void multiply(Limbs& number, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : number) {
        const std::uint64_t product = std::uint64_t { limb } * factor + carry;
        limb = static_cast<std::uint32_t>(product % limbBase);
        carry = product / limbBase;
    }
    for (; carry > 0; carry /= limbBase)
        number.push_back(static_cast<std::uint32_t>(carry % limbBase));
}

std::uint32_t powerOfFive(int exponent)
{
    std::uint32_t power = 1;
    for (int i = 0; i < exponent; ++i)
        power *= 5;
    return power;
}

// The exact digits of mantissa times two to binaryExponent.
DecimalDigits digitsOf(std::uint64_t mantissa, int binaryExponent)
{
    Limbs number;
    for (; mantissa > 0; mantissa /= limbBase)
        number.push_back(static_cast<std::uint32_t>(mantissa % limbBase));
    for (int left = binaryExponent; left > 0; left -= 30)
        multiply(number, std::uint32_t { 1 } << std::min(left, 30));
    // m / 2^k is m * 5^k / 10^k: the digits of the whole number m * 5^k, the point k places left.
    for (int left = -binaryExponent; left > 0; left -= 13)
        multiply(number, powerOfFive(std::min(left, 13)));
    std::string digits(number.size() * 9, '0');
    for (std::size_t limb = 0; limb < number.size(); ++limb)
        for (std::size_t place = 0, value = number[limb]; value > 0; ++place, value /= 10)
            digits[digits.size() - 1 - limb * 9 - place] = static_cast<char>('0' + value % 10);
    return decimalDigits(digits, static_cast<int>(digits.size()) - 1 + std::min(binaryExponent, 0));
}

// By memcpy, as std::bit_cast is missing from Debian 12's Emscripten.
std::uint32_t bitsOf(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// A positive float (or, for the bits of infinity, two to the 128th) as mantissa times a power
// of two. The float after it is always (mantissa + 1) times the same power.
struct BinaryValue {
    std::uint64_t mantissa;
    int exponent;
};

BinaryValue binaryValue(std::uint32_t bits)
{
    const std::uint32_t field = bits >> 23;
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (field == 0)
        return { fraction, -149 };
    return { fraction | 0x800000, static_cast<int>(field) - 150 };
}

int compare(const DecimalDigits& a, const DecimalDigits& b)
{
    if (a.exponent != b.exponent)
        return a.exponent < b.exponent ? -1 : 1;
    const int order = a.digits.compare(b.digits);
    return (order > 0) - (order < 0);
}

} // namespace

DecimalDigits decimalDigits(std::string digits, int exponent)
{
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {};
    digits.erase(digits.find_last_not_of('0') + 1);
    return { digits.substr(first), exponent - static_cast<int>(first) };
}

DecimalDigits exactDigits(float value)
{
    const BinaryValue binary = binaryValue(bitsOf(value) & ~(std::uint32_t { 1 } << 31));
    assert((binary.mantissa >> 24) == 0 && binary.exponent < 105); // finite
    return digitsOf(binary.mantissa, binary.exponent);
}

DecimalDigits roundedDigits(DecimalDigits number, std::size_t count, Halves halves)
{
    assert(count > 0);
    std::string& digits = number.digits;
    if (digits.size() <= count)
        return number;
    const char next = digits[count];
    // The kept digits' last one decides a tie only when nothing follows the 5.
    const bool tie = next == '5' && digits.size() == count + 1;
    const bool up = next > '5' || (next == '5' && !tie)
        || (tie && (halves == Halves::Up || (digits[count - 1] - '0') % 2 == 1));
    digits.resize(count);
    if (up) {
        while (!digits.empty() && digits.back() == '9')
            digits.pop_back();
        if (digits.empty()) {
            digits = "1";
            ++number.exponent;
        } else {
            ++digits.back();
        }
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return number;
}

float nearestFloat(const DecimalDigits& number)
{
    // Below 10^-46 is below half the smallest float (1.4e-45); from 10^39 on beyond the largest.
    if (number.digits.empty() || number.exponent < -46)
        return 0.0f;
    if (number.exponent > 38)
        return std::numeric_limits<float>::infinity();
    // A guess in double precision is at most a step or two away; exact comparisons with the
    // midpoints between floats then take it to the nearest.
    const std::size_t used = std::min<std::size_t>(number.digits.size(), 17);
    double guess = 0;
    for (std::size_t i = 0; i < used; ++i)
        guess = guess * 10 + (number.digits[i] - '0');
    for (int scale = number.exponent + 1 - static_cast<int>(used); scale > 0; --scale)
        guess *= 10;
    for (int scale = number.exponent + 1 - static_cast<int>(used); scale < 0; ++scale)
        guess /= 10;
    std::uint32_t bits = bitsOf(guess < FLT_MAX ? static_cast<float>(guess) : FLT_MAX);
    // The number against the midpoint between the float of `bits` and the one after it.
    const auto againstMidpoint = [&number](std::uint32_t bits) {
        const BinaryValue below = binaryValue(bits);
        return compare(number, digitsOf(below.mantissa * 2 + 1, below.exponent - 1));
    };
    while (bits < infinityBits) {
        const int order = againstMidpoint(bits);
        if (order < 0 || (order == 0 && bits % 2 == 0))
            break;
        ++bits;
    }
    while (bits > 0) {
        const int order = againstMidpoint(bits - 1);
        if (order > 0 || (order == 0 && bits % 2 == 0))
            break;
        --bits;
    }
    return floatOf(bits);
}

std::string pointedText(const DecimalDigits& number)
{
    const std::string& digits = number.digits;
    if (digits.empty())
        return "0";
    if (number.exponent < 0)
        return "." + std::string(static_cast<std::size_t>(-number.exponent - 1), '0') + digits;
    const std::size_t whole = static_cast<std::size_t>(number.exponent) + 1;
    if (digits.size() <= whole)
        return digits + std::string(whole - digits.size(), '0');
    return digits.substr(0, whole) + "." + digits.substr(whole);
}

std::string scientificText(const DecimalDigits& number, char letter)
{
    std::string text = number.digits.empty() ? "0" : number.digits.substr(0, 1);
    if (number.digits.size() > 1)
        text += "." + number.digits.substr(1);
    text += letter;
    text += number.exponent < 0 ? '-' : '+';
    const int magnitude = number.exponent < 0 ? -number.exponent : number.exponent;
    if (magnitude < 10)
        text += '0';
    return text + std::to_string(magnitude);
}
