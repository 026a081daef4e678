#include "console/NumberFormat.h"

#include "base/FloatText.h"

#include <cmath>
#include <string>

std::string formatNumber(float value)
{
    if (std::isnan(value))
        return " NaN ";
    if (std::isinf(value))
        return value > 0 ? " Inf " : "-Inf ";

    const std::string sign = std::signbit(value) && value != 0.0f ? "-" : " ";
    if (value == 0.0f)
        return " 0 ";

    // Seven significant digits, rounded once from the value's exact digits, a half upwards as in
    // school.
    const DecimalDigits digits = roundedDigits(exactDigits(value), 7, Halves::Up);
    if (digits.exponent >= 7 || digits.exponent < -2)
        return sign + scientificText(digits, 'E') + " ";
    return sign + pointedText(digits) + " ";
}
