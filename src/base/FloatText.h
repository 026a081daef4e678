#pragma once

#include <cstddef>
#include <string>

// Floats to decimal text and back with nothing of the C library's printf or strtof: the game's
// own arithmetic, the same on every machine and in the browser.

// A positive decimal number as its significant digits: 0.d1d2d3... times ten to `exponent + 1`,
// that is, d1 stands for d1 times ten to `exponent`. The first digit and the last are never '0';
// no digits at all is zero.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

// A run of decimal digits, the first of them standing for itself times ten to `exponent`, with
// its zeros in front and at the end dropped.
DecimalDigits decimalDigits(std::string digits, int exponent);

// Every digit of the float's magnitude, none dropped: a float is exactly a decimal fraction.
DecimalDigits exactDigits(float value);

// How a digit 5 followed by nothing is rounded away: upwards, as in school, or to an even last
// digit, as printf does.
enum class Halves { Up, ToEven };

// The digits rounded to at most `count` significant ones (count is at least one); a carry past
// the first digit raises the exponent.
DecimalDigits roundedDigits(DecimalDigits number, std::size_t count, Halves halves);

// The float nearest to the number, a tie going to the one whose last bit is 0, as a correctly
// rounded reader does: zero where the number is below half the smallest float, infinity where it
// is beyond the largest by half a step or more.
float nearestFloat(const DecimalDigits& number);

// The digits around a decimal point, without a leading zero: "12.5", "1200", ".05"; "0" for zero.
std::string pointedText(const DecimalDigits& number);

// The first digit, a point and the rest when there is any, then `letter`, the exponent's sign and
// at least two digits of it: "1.5e+07", "3E-45".
std::string scientificText(const DecimalDigits& number, char letter);
