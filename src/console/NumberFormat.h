#pragma once

#include <string>

// A number as the game prints it: a space or a minus sign, at most seven significant digits
// (scientific form from ten million on, and below one hundredth), and one trailing space.
std::string formatNumber(float value);
