// Every float, NaN and the infinities included, must print as a short, clear number.

#include "FuzzSupport.h"
#include "console/NumberFormat.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

void checkNumber(float value)
{
    const std::string text = formatNumber(value);
    FUZZ_CHECK(text.size() >= 3 && text.size() <= 16, "%a gave \"%s\"", value, text.c_str());
    FUZZ_CHECK(text.find_first_not_of(" -0123456789.E+NaIinf") == std::string::npos,
        "%a gave \"%s\"", value, text.c_str());
    FUZZ_CHECK(text.front() == ' ' || text.front() == '-', "%a gave \"%s\"", value, text.c_str());
    FUZZ_CHECK(text.back() == ' ', "%a gave \"%s\"", value, text.c_str());
    if (!std::isfinite(value))
        return;
    // Seven significant digits: read back, the text is within half a unit of the seventh.
    FUZZ_CHECK(
        text.find_first_of("NaIinf") == std::string::npos, "%a gave \"%s\"", value, text.c_str());
    const double shown = std::strtod(text.c_str(), nullptr);
    const double exact = value;
    FUZZ_CHECK(std::fabs(shown - exact) <= std::fabs(exact) * 5.000001e-7, "%a gave \"%s\"", value,
        text.c_str());
    FUZZ_CHECK((text.front() == '-') == (value < 0), "%a gave \"%s\"", value, text.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (std::size_t at = 0; at + sizeof(float) <= size; at += sizeof(float)) {
        float value;
        std::memcpy(&value, data + at, sizeof value);
        checkNumber(value);
    }
    return 0;
}
