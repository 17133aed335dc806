#include "calc/CuttingFormulas.h"

#include "errors/Exceptions.h"

#include <cmath>

namespace {

// Inputs are always finite (the number reader rejects anything else), so an infinite
// product means overflow. Explicit tests rather than floating-point traps: they do not
// depend on the compiler keeping the flags in place.
long double Multiply(long double a, long double b) {
    const long double r = a * b;
    if (std::isinf(r)) throw EOverflow();
    return r;
}

long double Divide(long double a, long double b) {
    if (b == 0) {
        if (a == 0) throw EInvalidOp();
        throw EZeroDivide();
    }
    const long double r = a / b;
    if (std::isinf(r)) throw EOverflow();
    return r;
}

} // namespace

long double SpindleSpeed(long double vc, long double diameter) {
    const long double a = Multiply(vc, 1000);
    const long double b = Multiply(diameter, kPi);
    return Divide(a, b);
}

long double CuttingSpeed(long double diameter, long double n) {
    const long double a = Multiply(diameter, kPi);
    const long double b = Multiply(n, a);
    return Multiply(b, kMillimetresToMetres);
}

long double TableFeed(long double fz, long double z, long double n) {
    const long double a = Multiply(z, fz);
    return Multiply(n, a);
}

long double FeedPerTooth(long double vf, long double n, long double z) {
    const long double a = Multiply(z, n);
    return Divide(vf, a);
}
