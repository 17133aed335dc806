#include "numeric/NumberText.h"

#include "errors/Exceptions.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The "C" locale object, for strtold_l and for snprintf under uselocale: the
// process locale may have any decimal mark once Qt has called setlocale.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return c;
}

// Switches this thread to the "C" locale for its lifetime.
class CLocaleScope {
  public:
    CLocaleScope() : previous_(uselocale(CLocale())) {}
    ~CLocaleScope() { uselocale(previous_); }
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

  private:
    locale_t previous_;
};

// A finite value as 18 significant decimal digits, rounded to nearest:
// value = digits[0].digits[1..17] x 10^exponent.
struct Decimal18 {
    bool negative = false;
    int exponent = 0;
    std::array<char, 18> digits{};
};

// The exact 18-digit form of values whose binary point falls within 128 bits, which
// covers every number a field shows: m x 2^-s with s in 0..124. Digits come out of the
// exact fraction by repeated multiplication by 10; the 19th digit and whatever follows
// decide the rounding (to nearest, ties to even, as the C library rounds).
bool ExactDecimal18(long double value, Decimal18& d) {
    static_assert(sizeof(long double) >= 10);
    uint64_t mantissa;
    uint16_t signAndExponent;
    std::memcpy(&mantissa, &value, 8);
    std::memcpy(&signAndExponent, reinterpret_cast<const char*>(&value) + 8, 2);
    const int exponent2 = (signAndExponent & 0x7FFF) - 16383 - 63;
    if (mantissa == 0 || exponent2 > 0 || exponent2 < -124) return false;

    __extension__ typedef unsigned __int128 u128; // a GCC and Clang extension
    const int shift = -exponent2;
    const u128 mask = shift == 0 ? 0 : (u128{1} << shift) - 1;
    const uint64_t integer = shift >= 64 ? 0 : static_cast<uint64_t>(u128{mantissa} >> shift);
    u128 fraction = u128{mantissa} & mask;

    char digits[24];
    int count = 0;
    bool sticky = false;
    int exponent10;
    if (integer != 0) {
        char text[24];
        int n = 0;
        for (uint64_t i = integer; i != 0; i /= 10)
            text[n++] = static_cast<char>('0' + i % 10);
        exponent10 = n - 1;
        while (n > 0 && count < 19)
            digits[count++] = text[--n];
        while (n > 0)
            sticky |= text[--n] != '0';
    } else {
        exponent10 = 0;
        do { // skip the leading zeros of the fraction
            fraction *= 10;
            --exponent10;
        } while ((fraction >> shift) == 0);
    }
    if (integer == 0) {
        digits[count++] = static_cast<char>('0' + static_cast<int>(fraction >> shift));
        fraction &= mask;
    }
    while (count < 19 && fraction != 0) {
        fraction *= 10;
        digits[count++] = static_cast<char>('0' + static_cast<int>(fraction >> shift));
        fraction &= mask;
    }
    sticky |= fraction != 0;
    while (count < 19)
        digits[count++] = '0';

    const char round = digits[18];
    const bool up = round > '5' || (round == '5' && (sticky || (digits[17] - '0') % 2 == 1));
    if (up) {
        int i = 17;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            digits[0] = '1';
            ++exponent10;
        }
    }
    d.negative = (signAndExponent & 0x8000) != 0;
    d.exponent = exponent10;
    std::copy(digits, digits + 18, d.digits.begin());
    return true;
}

Decimal18 ToDecimal18(long double value) {
    if (std::isnan(value)) throw EInvalidOp();
    if (std::isinf(value)) throw EOverflow();
    Decimal18 d;
    if (ExactDecimal18(value, d)) return d;
    char buf[64];
    {
        CLocaleScope c;
        std::snprintf(buf, sizeof buf, "%.17Le", value);
    }
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    d.digits[0] = *p++;
    ++p; // '.'
    for (int i = 1; i < 18; ++i)
        d.digits[i] = *p++;
    ++p; // 'e'
    d.exponent = std::atoi(p);
    return d;
}

// Digits kept after rounding: value = 0.digits x 10^(exponent + 1), where the first
// digit stands at the place 10^exponent. An empty digit string is zero.
struct Rounded {
    bool negative = false;
    int exponent = 0;
    std::string digits;
};

// Rounds half away from zero, keeping the places 10^lowestPlace and above.
Rounded RoundAt(const Decimal18& d, int lowestPlace) {
    Rounded r;
    r.negative = d.negative;
    r.exponent = d.exponent;
    const int keep = d.exponent - lowestPlace + 1;
    if (keep < 0) return r;
    r.digits.assign(d.digits.begin(), d.digits.begin() + std::min(keep, 18));
    const bool up = keep < 18 && d.digits[keep] >= '5';
    if (up) {
        int i = keep - 1;
        while (i >= 0 && r.digits[i] == '9')
            r.digits[i--] = '0';
        if (i >= 0) {
            ++r.digits[i];
        } else {
            r.digits.insert(r.digits.begin(), '1');
            ++r.exponent;
        }
    }
    if (r.digits.find_first_not_of('0') == std::string::npos) r.digits.clear();
    return r;
}

void StripTrailingZeros(std::string& digits) {
    digits.erase(digits.find_last_not_of('0') + 1);
}

// "1,2345679E8": the significant digits and the exponent with no "+" and no padding.
std::string Scientific(const Rounded& r, char sep) {
    std::string digits = r.digits;
    StripTrailingZeros(digits);
    std::string out = r.negative ? "-" : "";
    out += digits[0];
    if (digits.size() > 1) {
        out += sep;
        out.append(digits, 1);
    }
    out += 'E';
    out += std::to_string(r.exponent);
    return out;
}

// Numbers of at most 19 significant digits and a small decimal exponent: the digits
// make an exact 64-bit integer and 10^k (k <= 27) is exact in extended precision, so one
// correctly rounded multiplication or division gives the correctly rounded value, the
// same as strtold. `mantissa` is the validated sign, digits and separator; `exponent`
// the validated exponent digits with their sign (possibly empty). False: take the long way.
bool FastDecimal(std::string_view mantissa, std::string_view exponent, char sep,
                 long double& value) {
    static constexpr long double kPowers[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,
                                              1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
                                              1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L,
                                              1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
    bool negative = false;
    if (!mantissa.empty() && (mantissa[0] == '+' || mantissa[0] == '-')) {
        negative = mantissa[0] == '-';
        mantissa.remove_prefix(1);
    }
    uint64_t n = 0;
    int significant = 0;
    int fractionDigits = 0;
    bool fraction = false;
    for (char c : mantissa) {
        if (c == sep) {
            fraction = true;
            continue;
        }
        if (significant == 0 && c == '0') { // leading zeros
            fractionDigits += fraction;
            continue;
        }
        if (significant == 19) return false;
        n = n * 10 + static_cast<uint64_t>(c - '0');
        ++significant;
        fractionDigits += fraction;
    }
    long exponentValue = 0;
    bool exponentNegative = false;
    if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
        exponentNegative = exponent[0] == '-';
        exponent.remove_prefix(1);
    }
    for (char c : exponent) {
        exponentValue = exponentValue * 10 + (c - '0');
        if (exponentValue > 100000) return false;
    }
    const long e10 = (exponentNegative ? -exponentValue : exponentValue) - fractionDigits;
    long double v;
    if (n == 0)
        v = 0;
    else if (e10 >= 0 && e10 <= 27)
        v = static_cast<long double>(n) * kPowers[e10];
    else if (e10 < 0 && e10 >= -27)
        v = static_cast<long double>(n) / kPowers[-e10];
    else
        return false;
    value = negative ? -v : v;
    return true;
}

[[noreturn]] void ThrowNotFloat(std::string_view text) {
    throw EConvertError(NotAFloatMessage(text));
}

} // namespace

bool TryStrToFloat(std::string_view s, char sep, long double& value) {
    const size_t n = s.size();
    size_t i = 0;
    while (i < n && s[i] == ' ')
        ++i;
    const size_t start = i;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && IsDigit(s[i]))
        ++i, ++digits;
    bool separator = false;
    if (i < n && s[i] == sep) {
        separator = true;
        ++i;
        while (i < n && IsDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0 && !separator) return false;
    const size_t mantissaEnd = i;
    size_t exponentDigits = 0;
    size_t exponentStart = i;
    if (i < n && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        exponentStart = i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        while (i < n && IsDigit(s[i]))
            ++i, ++exponentDigits;
    }
    const size_t exponentEnd = i;
    while (i < n && s[i] == ' ')
        ++i;
    if (i != n) return false;

    const bool negative = s[start] == '-';
    if (digits == 0) { // a lone separator reads as zero
        value = negative ? -0.0L : 0.0L;
        return true;
    }
    if (FastDecimal(s.substr(start, mantissaEnd - start),
                    s.substr(exponentStart, exponentEnd - exponentStart), sep, value))
        return true;
    // Rewrite as C notation: the separator becomes ".", the exponent is dropped when it
    // has no digits. Short numbers stay on the stack.
    std::string heap;
    char stack[96];
    const size_t length = (mantissaEnd - start) + 1 + (exponentEnd - exponentStart) + 1;
    char* buf = stack;
    if (length > sizeof stack) {
        heap.resize(length);
        buf = heap.data();
    }
    char* out = buf;
    for (size_t k = start; k < mantissaEnd; ++k)
        *out++ = s[k] == sep ? '.' : s[k];
    if (exponentDigits > 0) {
        *out++ = 'e';
        for (size_t k = exponentStart; k < exponentEnd; ++k)
            *out++ = s[k];
    }
    *out = '\0';

    errno = 0;
    const long double v = strtold_l(buf, nullptr, CLocale());
    if (errno == ERANGE && std::isinf(v)) return false;
    value = v;
    return true;
}

long double StrToFloat(std::string_view text, char sep) {
    long double value;
    if (!TryStrToFloat(text, sep, value)) ThrowNotFloat(text);
    return value;
}

bool TryStrToInt(std::string_view s, int32_t& value) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    std::string_view rest = s.substr(i);
    if (rest.empty()) return false;

    int base = 10;
    for (std::string_view prefix : {"$", "0x", "0X", "x", "X"}) {
        if (rest.substr(0, prefix.size()) == prefix) {
            base = 16;
            rest.remove_prefix(prefix.size());
            break;
        }
    }
    bool negative = false;
    if (base == 10 && (rest[0] == '+' || rest[0] == '-')) {
        negative = rest[0] == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) return false;
    const uint64_t limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    uint64_t magnitude = 0;
    for (char c : rest) {
        int digit;
        if (IsDigit(c))
            digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        magnitude = magnitude * base + digit;
        if (magnitude > limit) return false;
    }
    if (base == 16)
        value = static_cast<int32_t>(static_cast<uint32_t>(magnitude));
    else
        value = negative ? static_cast<int32_t>(-static_cast<int64_t>(magnitude))
                         : static_cast<int32_t>(magnitude);
    return true;
}

int32_t StrToInt(std::string_view text) {
    int32_t value;
    if (!TryStrToInt(text, value)) throw EConvertError(NotAnIntegerMessage(text));
    return value;
}

std::string FloatToStrF(long double value, int precision, int decimals, char sep) {
    const Decimal18 d = ToDecimal18(value);
    const Rounded r = RoundAt(d, std::max(-decimals, d.exponent - (precision - 1)));
    if (!r.digits.empty() && r.exponent >= precision) return Scientific(r, sep);

    // Digit at a place: kept digits, then "0" for every place beyond them.
    auto digitAt = [&r](int place) {
        const int index = r.exponent - place;
        return index >= 0 && index < static_cast<int>(r.digits.size()) ? r.digits[index] : '0';
    };
    std::string out;
    out.reserve(24);
    if (r.negative && !r.digits.empty()) out += '-';
    if (r.digits.empty() || r.exponent < 0)
        out += '0';
    else
        for (int place = r.exponent; place >= 0; --place)
            out += digitAt(place);
    if (decimals > 0) {
        out += sep;
        for (int place = -1; place >= -decimals; --place)
            out += digitAt(place);
    }
    return out;
}

std::string FloatToStr(long double value, char sep) {
    constexpr int kPrecision = 15;
    const Decimal18 d = ToDecimal18(value);
    Rounded r = RoundAt(d, d.exponent - (kPrecision - 1));
    if (r.digits.empty()) return "0";
    StripTrailingZeros(r.digits);
    // With the value written 0.ddd x 10^x, large x and x below -3 go scientific.
    const int x = r.exponent + 1;
    if (x > kPrecision || x < -3) return Scientific(r, sep);

    std::string out = r.negative ? "-" : "";
    const int count = static_cast<int>(r.digits.size());
    if (x <= 0) {
        out += '0';
        out += sep;
        out.append(-x, '0');
        out += r.digits;
    } else {
        out.append(r.digits, 0, std::min(count, x));
        if (count < x) out.append(x - count, '0');
        if (count > x) {
            out += sep;
            out.append(r.digits, x);
        }
    }
    return out;
}

std::string IntToStr(int32_t value) {
    return std::to_string(value);
}

char DetectDecimalSeparator(char sep) {
    // FloatToStr(0.5) is "0", the separator, "5" for every setting; reading it back from
    // the written text would cost a conversion on every tool-file number read.
    return sep;
}

std::string FixDecimalSeparator(std::string text, char sep) {
    const char user = DetectDecimalSeparator(sep);
    const char other = user == ',' ? '.' : ',';
    if (text.find(user) != std::string::npos) return text;
    const size_t at = text.find(other);
    if (at != std::string::npos) text[at] = user;
    return text;
}
