// Number text: how the six fields are read and written, in the user's notation.
//
// Every function here takes the decimal separator explicitly; the window keeps the
// one setting (see platform/TApplication.h). Nothing depends on the process C locale.
// Numbers are 80-bit x87 extended values; whole numbers are signed 32-bit.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384,
              "Feedwright computes in the 80-bit x87 extended format");

// Reads a whole text as a number. Accepted, left to right: spaces, an optional sign,
// digits, optionally `sep` and digits (at least one digit or the separator in all),
// optionally "E"/"e" with an optional sign and digits (no digits counts as 0), spaces.
// Values beyond the extended range fail. Throws EConvertError
// "'<text>' is not a valid floating point value".
//   StrToFloat(" 1,5 ", ',') == 1.5L      StrToFloat(",", ',') == 0
//   StrToFloat("1e3", '.') == 1000         StrToFloat("1.5", ',') throws
long double StrToFloat(std::string_view text, char sep);

// As StrToFloat, but reports failure by returning false.
bool TryStrToFloat(std::string_view text, char sep, long double& value);

// Reads a whole number: leading spaces, then an optional sign and decimal digits in the
// 32-bit range, or "$", "0x", "0X", "x", "X" and up to 8 hexadecimal digits (a 32-bit
// pattern). Nothing may follow. Throws EConvertError "'<text>' is not a valid integer
// value".   StrToInt("-5") == -5   StrToInt("$1F40") == 8000   StrToInt("5 ") throws
int32_t StrToInt(std::string_view text);

// As StrToInt, but reports failure by returning false.
bool TryStrToInt(std::string_view text, int32_t& value);

// Fixed notation with `decimals` decimals, rounded (half away from zero, from the value
// reduced to 18 significant digits) at the `decimals`-th decimal or the
// `precision`-th significant digit, whichever comes first. More than `precision`
// integer digits switch to the scientific form. No digit grouping; zero has no sign.
// precision is 1 to 18. No field ever shows "inf" or "nan": a NaN raises EInvalidOp,
// an infinity EOverflow (both here and in FloatToStr).
//   FloatToStrF(3000, 8, 2, ',') == "3000,00"     FloatToStrF(0.125, 8, 2, '.') == "0.13"
//   FloatToStrF(123456789, 8, 2, ',') == "1,2345679E8"
std::string FloatToStrF(long double value, int precision, int decimals, char sep);

// General notation, 15 significant digits, trailing zeros dropped; the scientific form
// for very large or small magnitudes.   FloatToStr(0.5, ',') == "0,5"
// FloatToStr(1e20, '.') == "1E20"   FloatToStr(0.00001, '.') == "1E-5"
std::string FloatToStr(long double value, char sep);

// Decimal text of a whole number, as printf's "%i".   IntToStr(-5) == "-5"
std::string IntToStr(int32_t value);

// The separator that the conversions write and accept under the setting `sep`: the
// second character of FloatToStr(0.5).
char DetectDecimalSeparator(char sep);

// Adapts the decimal mark of a number taken from a tool file to the user's: a text
// that already holds the user's separator comes back unchanged; otherwise the first
// occurrence of the other mark ("." for a comma user, "," for everyone else) becomes
// the user's separator. It never validates.
//   FixDecimalSeparator("1.2.3", ',') == "1,2.3"   FixDecimalSeparator("1,0", '.') == "1.0"
std::string FixDecimalSeparator(std::string text, char sep);
