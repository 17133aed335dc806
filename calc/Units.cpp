#include "calc/Units.h"

#include "numeric/NumberText.h"

#include <cmath>

std::string InchSize(long double millimetres) {
    const long double sixtyFourths = millimetres / kMillimetresPerInch * 64;
    const long double whole64 = std::round(sixtyFourths);
    if (whole64 > 0 && std::fabs(sixtyFourths - whole64) < 1e-9L && whole64 < 64 * 1000) {
        auto numerator = static_cast<long>(whole64);
        long denominator = 64;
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
    return FloatToStrF(millimetres / kMillimetresPerInch, 18, 3, '.') + "\"";
}
