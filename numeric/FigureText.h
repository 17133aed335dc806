// Numbers as text for a person, everywhere but the window's fields (numeric/NumberText.h
// writes those): the chart, the checker's findings, the importer's report. A figure has
// fixed decimals, the reader's decimal mark and, where it says one, its unit; and a
// number a person wrote in a file is read with either decimal mark.
//
//   FigureText(1.934L, 2) == "1.93"        FigureText(1.934L, 2, "kW", ',') == "1,93 kW"
//   EstimateText(2.29449L, 4) == "2.2945"  WithDecimalMark("62.5", ',') == "62,5"
//   long double v;  ReadEitherMark("0,05", v) == true (v == 0.05)
#pragma once

#include "numeric/NumberText.h"

#include <string>
#include <string_view>

// `value` with `decimals` decimals, its exact decimal digits rounded half away from zero
// (FloatToStrF at 18 digits: a figure beyond 18 integer digits is written in the
// scientific form), the mark `separator`. Throws EOverflow for an infinity and EInvalidOp
// for a NaN, as every conversion of the program does.
std::string FigureText(long double value, int decimals, char separator = '.');
// The same followed by a blank and `unit`.
std::string FigureText(long double value, int decimals, std::string_view unit,
                       char separator = '.');

// A model's estimate (a chip thickness, a power, a removal rate) with `decimals`
// decimals and the point: a double's 15 digits hold every digit printed, so its quick
// conversion is taken (rounded to nearest from the double); beyond 1e15, FigureText.
std::string EstimateText(long double value, int decimals);

// A number's text with every decimal mark in it, point or comma, as `separator`: how a
// figure written with the point, or a file's number written with either mark, is shown
// to a reader of another mark.
std::string WithDecimalMark(std::string text, char separator);

// Reads a number a person wrote in a file: with the point, or where the text holds none,
// with its first comma as the decimal mark (as the window reads a file's number under
// either separator, FixDecimalSeparator). A text with both marks reads under neither.
//   ReadEitherMark("1.5") 1.5, ReadEitherMark("1,5") 1.5, ReadEitherMark("1,000.5") false
inline bool ReadEitherMark(std::string_view text, long double& value) {
    if (text.find(',') == std::string_view::npos) return TryStrToFloat(text, '.', value);
    return TryStrToFloat(FixDecimalSeparator(std::string(text), '.'), '.', value);
}
