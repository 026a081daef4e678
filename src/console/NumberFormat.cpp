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

    // Seven significant digits, rounded once: d.dddddde±XX.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(static_cast<double>(value)));
    const std::string scientific = buffer;
    const std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2); // 7 digits
    const int exponent = std::atoi(scientific.c_str() + e + 1);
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
        text = "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            text = digits + std::string(whole - digits.size(), '0');
        } else {
            text = digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return sign + text + " ";
}
