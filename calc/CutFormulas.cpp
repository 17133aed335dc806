#include "calc/CutFormulas.h"

#include "calc/CuttingFormulas.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long double kDegreesPerRadian = 180.0L / kPi;

} // namespace

long double ChipThinningFactor(long double ae, long double diameter) {
    if (ae >= diameter / 2) return 1;
    return diameter / (2 * std::sqrt(ae * (diameter - ae)));
}

long double EngagementAngle(long double ae, long double diameter) {
    const long double c = std::clamp(1 - 2 * ae / diameter, -1.0L, 1.0L);
    return std::acos(c) * kDegreesPerRadian;
}

long double ChipShare(long double ae, long double diameter) {
    const long double phi = EngagementAngle(ae, diameter);
    return 360 / (kPi * phi) * (std::min(ae, diameter) / diameter);
}

long double MeanChipThickness(long double ae, long double diameter, long double fz) {
    return ChipShare(ae, diameter) * fz;
}

long double RemovalRate(long double ae, long double ap, long double vf) {
    return ae * ap * vf / 1000;
}

long double SpecificCuttingForce(long double kc11, long double mc, long double hm) {
    // hm^-mc as exp(-mc ln hm): the same to the last bits that matter here, and several
    // times quicker than the extended pow, which the chart and the checker call per cut.
    return kc11 * std::exp(-mc * std::log(hm));
}

long double CuttingPower(long double ae, long double ap, long double vf, long double kc) {
    return ae * ap * vf * kc / 60e6L;
}

long double Torque(long double powerKw, long double n) {
    return powerKw * 60000 / (2 * kPi * n);
}
