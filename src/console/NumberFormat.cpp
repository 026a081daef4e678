/*
 * The value is printed with many decimals, cut to seven digits and rounded by hand; the digits and
 * the decimal exponent are then laid out in plain or scientific form. Zero, infinities and NaN are
 * answered first, so the digit code sees only finite values with a nonzero first digit.
 */
#include "console/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void stripTrailingZeros(std::string& digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

} // namespace

std::string formatNumber(float value)
{
    if (std::isnan(value))
        return " NaN ";
    if (std::isinf(value))
        return value > 0 ? " Inf " : "-Inf ";

    const std::string sign = std::signbit(value) && value != 0.0f ? "-" : " ";
    if (value == 0.0f)
        return " 0 ";

    // Seven significant digits, rounded once, a half upwards as in school. The C library would
    // round a half to even, so take the value's exact digits and round them here.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.60e", std::fabs(static_cast<double>(value)));
    const std::string scientific = buffer;
    const std::size_t e = scientific.find('e');
    // In 1.2345675...e+02 index 0 is the first digit, 1 the point and 2 to 7 the next six; index 8
    // decides the rounding.
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, 6); // 7 digits
    int exponent = std::atoi(scientific.c_str() + e + 1);
    if (scientific[8] >= '5') {
        std::size_t last = digits.size();
        // A carry runs left through the nines: 1299999 becomes 1300000, and seven nines become
        // 1000000 with the exponent one higher.
        while (last > 0 && digits[last - 1] == '9')
            digits[--last] = '0';
        if (last == 0) {
            digits = "1000000";
            ++exponent;
        } else {
            ++digits[last - 1];
        }
    }
    stripTrailingZeros(digits);

    if (exponent >= 7 || exponent < -2) {
        std::string mantissa = digits.substr(0, 1);
        if (digits.size() > 1)
            mantissa += "." + digits.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return sign + mantissa + tail + " ";
    }

    std::string text;
    if (exponent < 0) {
        // Digits 5 with exponent -2 need one zero: .05.
        text = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            // 1500 has digits 15 and exponent 3, so whole is 4 and two zeros are put back.
            text = digits + std::string(whole - digits.size(), '0');
        } else {
            text = digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return sign + text + " ";
}
