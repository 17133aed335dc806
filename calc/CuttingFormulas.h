// The four milling formulas, in 80-bit extended precision.
//
// Parameters come in the order the window reads the fields; each formula evaluates in
// exactly the order shown, so results match the written texts to the last digit.
// Failures raise instead of producing infinities or NaNs:
//   x / 0 with x != 0  -> EZeroDivide "Floating point division by zero"
//   0 / 0              -> EInvalidOp  "Invalid floating point operation"
//   beyond the range   -> EOverflow   "Floating point overflow"
#pragma once

// pi as the double nearest pi, used as a double factor (not pi rounded to extended).
inline constexpr double kPi = 3.141592653589793;
// Millimetres to metres: the extended value nearest 0.001 (multiplied, not divided).
inline constexpr long double kMillimetresToMetres = 0.001L;

// How the fields show results: at most 8 significant digits and 2 decimals, 4 for the
// feed per tooth (see FloatToStrF).
inline constexpr int kResultPrecision = 8;
inline constexpr int kResultDecimals = 2;
inline constexpr int kFeedPerToothDecimals = 4;

// Spindle speed (1/min) from cutting speed (m/min) and diameter (mm):
// n = (vc x 1000) / (D x pi).   SpindleSpeed(200, 10) ~ 6366.1977
long double SpindleSpeed(long double vc, long double diameter);

// Cutting speed (m/min) from diameter (mm) and spindle speed (1/min):
// vc = (n x (D x pi)) x 0.001.   CuttingSpeed(10, 3000) ~ 94.2478
long double CuttingSpeed(long double diameter, long double n);

// Table feed (mm/min) from feed per tooth (mm), teeth and spindle speed (1/min):
// vf = n x (z x fz).   TableFeed(0.01, 4, 3000) ~ 120
long double TableFeed(long double fz, long double z, long double n);

// Feed per tooth (mm) from table feed (mm/min), spindle speed (1/min) and teeth:
// fz = vf / (z x n).   FeedPerTooth(100, 3000, 4) ~ 0.00833
long double FeedPerTooth(long double vf, long double n, long double z);
