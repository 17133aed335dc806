/*
 * Writes a length in millimetres as an inch size, trying a reduced fraction of 64ths first and
 * falling back to decimals.
 */
#include "calc/Units.h"

#include "numeric/FigureText.h"
#include "numeric/NumberText.h"

#include <cmath>

std::string InchSize(long double millimetres) {
    const long double sixtyFourths = millimetres / kMillimetresPerInch * 64;
    const long double whole64 = std::round(sixtyFourths);
    // The tolerance absorbs rounding in the division. Zero, negative sizes and sizes from 1000
    // inches up go on to the decimals.
    if (whole64 > 0 && std::fabs(sixtyFourths - whole64) < 1e-9L && whole64 < 64 * 1000) {
        auto numerator = static_cast<long>(whole64);
        long denominator = 64;
        // 31.75 mm is 80/64, halved four times to 5/4, hence 1 1/4"; whole inches end at
        // denominator 1.
        while (numerator % 2 == 0 && denominator > 1) {
            numerator /= 2;
            denominator /= 2;
        }
        const long inches = numerator / denominator;
        const long rest = numerator % denominator;
        std::string text = inches ? std::to_string(inches) : "";
        if (rest)
            text += (inches ? " " : "") + std::to_string(rest) + "/" + std::to_string(denominator);
        return text + "\"";
    }
    // Three decimals, or below 0.01" as many as tell sizes apart (three significant
    // digits, trailing zeros left out): 0.0001", not 0.000".
    const long double inches = millimetres / kMillimetresPerInch;
    if (!(std::fabs(inches) < 0.01L) || inches == 0) return FigureText(inches, 3) + "\"";
    const int leadingZeros = -static_cast<int>(std::floor(std::log10(std::fabs(inches))));
    // 0.1 mm is 0.003937 inches: leadingZeros is 3, so five decimals give 0.00394".
    std::string text = FigureText(inches, std::min(leadingZeros + 2, 12));
    while (text.back() == '0' && text.size() > 1 && text[text.size() - 2] != '.')
        text.pop_back();
    return text + "\"";
}
