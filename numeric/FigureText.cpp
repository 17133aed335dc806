/*
 * Turns figures into text through FloatToStrF, or for estimates through the quicker std::to_chars,
 * whose point WithDecimalMark can swap afterwards.
 */
#include "numeric/FigureText.h"

#include "numeric/NumberText.h"

#include <charconv>
#include <cmath>

std::string FigureText(long double value, int decimals, char separator) {
    return FloatToStrF(value, 18, decimals, separator);
}

std::string FigureText(long double value, int decimals, std::string_view unit, char separator) {
    std::string text = FigureText(value, decimals, separator);
    text.append(" ").append(unit);
    return text;
}

std::string EstimateText(long double value, int decimals) {
    // Negated so that a NaN, which fails the comparison, also goes to FigureText and throws there,
    // as an infinity does.
    if (!(std::fabs(value) < 1e15L)) return FigureText(value, decimals);
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                            std::chars_format::fixed, decimals);
    // So many decimals that the 64 characters overflow take the slower way.
    return error == std::errc() ? std::string(text, end) : FigureText(value, decimals);
}

std::string WithDecimalMark(std::string text, char separator) {
    for (char& c : text)
        if (c == '.' || c == ',') c = separator;
    return text;
}
