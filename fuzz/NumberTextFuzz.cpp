// Number text against the C library: every text the field grammar accepts reads as the
// value strtold_l gives it (or fails exactly when that overflows), every other text
// fails; what FloatToStrF writes never says "inf" or "nan" and reads back within its
// rounding step; TryStrToInt follows the whole-number rule.
//
// Input: the first byte chooses the separator ("." or ","), the rest is the text.
#include "numeric/NumberText.h"

#include "FuzzCheck.h"
#include <cctype>
#include <cerrno>
#include <cmath>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <string_view>

namespace {

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// The field grammar, written out once more: spaces, sign, digits, separator and digits
// (at least one of the two), an exponent whose digits may be missing, spaces. On success
// `c` holds the number in C notation ("" for a mantissa without digits).
bool Grammar(std::string_view s, char sep, std::string& c) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    c.clear();
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) c += s[i++];
    bool any = false, digits = false;
    while (i < s.size() && Digit(s[i]))
        c += s[i++], any = digits = true;
    if (i < s.size() && s[i] == sep) {
        c += '.';
        ++i, any = true;
        while (i < s.size() && Digit(s[i]))
            c += s[i++], digits = true;
    }
    if (!any) return false;
    std::string exponent;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) exponent += s[i++];
        bool expDigits = false;
        while (i < s.size() && Digit(s[i]))
            exponent += s[i++], expDigits = true;
        if (!expDigits) exponent.clear();
    }
    while (i < s.size() && s[i] == ' ')
        ++i;
    if (i != s.size()) return false;
    if (!digits)
        c.clear();
    else if (!exponent.empty())
        c += "e" + exponent;
    return true;
}

// The whole-number rule, written out once more with strtoll.
bool IntegerRule(std::string_view s, int32_t& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    s.remove_prefix(i);
    int base = 10;
    for (std::string_view prefix : {"$", "0x", "0X", "x", "X"})
        if (s.starts_with(prefix)) {
            base = 16;
            s.remove_prefix(prefix.size());
            break;
        }
    std::string text;
    if (base == 10 && !s.empty() && (s[0] == '+' || s[0] == '-')) text += s[0], s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s)
        if (!(Digit(c) || (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))))
            return false;
    while (s.size() > 1 && s[0] == '0')
        s.remove_prefix(1);
    if (s.size() > 10) return false;
    text += s;
    const long long v = std::strtoll(text.c_str(), nullptr, base);
    if (base == 16) {
        if (v > 0xFFFFFFFFll) return false;
        value = static_cast<int32_t>(static_cast<uint32_t>(v));
        return true;
    }
    if (v < INT32_MIN || v > INT32_MAX) return false;
    value = static_cast<int32_t>(v);
    return true;
}

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

void CheckWrite(long double v, char sep) {
    for (int decimals : {2, 4}) {
        const std::string text = FloatToStrF(v, 8, decimals, sep);
        for (const char* bad : {"inf", "INF", "nan", "NAN"})
            if (text.find(bad) != std::string::npos) Fail("FloatToStrF wrote inf or nan");
        if (std::fabs(v) > 1e4900L) continue; // rounding up may leave the range
        long double back;
        if (!TryStrToFloat(text, sep, back)) Fail("FloatToStrF wrote what does not read back");
        // Rounded at the decimals or the 8th significant digit, after the value was first
        // reduced to 18 significant digits (which may add up to half a unit there).
        const long double step = std::fmax(0.5L * std::pow(10.0L, -decimals), 5e-8L * std::fabs(v));
        const long double reduction = 1e-17L * std::fabs(v);
        if (!(std::fabs(back - v) <= step * (1 + 1e-15L) + reduction + 1e-4930L))
            Fail("FloatToStrF wrote a value beyond its rounding step");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const char sep = data[0] & 1 ? ',' : '.';
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    long double ours = 0;
    const bool read = TryStrToFloat(text, sep, ours);
    std::string c;
    if (!Grammar(text, sep, c)) {
        if (read) Fail("TryStrToFloat accepted a text outside the grammar");
    } else {
        long double theirs = 0;
        bool overflow = false;
        if (!c.empty()) {
            errno = 0;
            theirs = strtold_l(c.c_str(), nullptr, CLocale());
            overflow = errno == ERANGE && std::isinf(theirs);
        }
        if (read == overflow) Fail("TryStrToFloat and strtold_l disagree on success");
        if (read && !(ours == theirs)) Fail("TryStrToFloat and strtold_l disagree on the value");
        if (read) CheckWrite(ours, sep);
    }

    int32_t a = 0, b = 0;
    const bool ra = TryStrToInt(text, a), rb = IntegerRule(text, b);
    if (ra != rb || (ra && a != b)) Fail("TryStrToInt breaks the whole-number rule");
    return 0;
}
