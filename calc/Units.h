// Inch units, for sources and charts of shops that work in inches. Both factors are
// exact by definition.
#pragma once

#include <string>

inline constexpr long double kMillimetresPerInch = 25.4L;
inline constexpr long double kMetresPerFoot = 0.3048L;
// A removal rate in cm³/min as in³/min: 16.387064 cm³ to the cubic inch.
inline constexpr long double kCubicCentimetresPerCubicInch =
    kMillimetresPerInch * kMillimetresPerInch * kMillimetresPerInch / 1000;

// A diameter in millimetres as an inch size: a fraction where it is one of 64ths
// (6.35 -> "1/4\"", 31.75 -> "1 1/4\""), else decimal inches to 3 places (8 -> "0.315\"").
std::string InchSize(long double millimetres);
