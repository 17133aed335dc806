#include "tools/ToolPick.h"

#include "calc/CuttingFormulas.h"
#include "numeric/NumberText.h"

#include <cmath>

namespace {

// TryStrToFloat(FixDecimalSeparator(text, '.'), '.'), without the copy where the text
// holds no comma to turn into a point.
bool ReadNumber(const std::string& text, long double& value) {
    if (text.find(',') == std::string::npos) return TryStrToFloat(text, '.', value);
    return TryStrToFloat(FixDecimalSeparator(text, '.'), '.', value);
}

long double WrittenSpindleSpeed(long double n) {
    return StrToFloat(SpindleSpeedText(n), '.');
}

} // namespace

std::string SpindleSpeedText(long double n) {
    return FloatToStrF(n, kResultPrecision, kResultDecimals, '.');
}

Teeth ReadTeeth(const std::string& text) {
    Teeth teeth;
    teeth.readable = ReadNumber(text, teeth.value);
    return teeth;
}

MaterialStep ReadMaterial(const std::vector<std::string>& items) {
    using Fault = MaterialStep::Fault;
    MaterialStep step;
    if (items.empty()) return step;
    if (items.size() < 2)
        step.fault = Fault::NoFeedColumn;
    else if (!ReadNumber(items[0], step.vc))
        step.fault = Fault::CuttingSpeed;
    else if (!TryStrToInt(items[1], step.column))
        step.fault = Fault::FeedColumn;
    else if (step.column < 1)
        step.fault = Fault::FeedColumnBelowOne;
    else
        step.fault = Fault::None;
    return step;
}

SizeStep ReadSize(const ToolFileModel::Size* size) {
    using Fault = SizeStep::Fault;
    SizeStep step;
    if (!size || FixDecimalSeparator(size->key, '.').empty()) return step; // Fault::NoSize
    if (!ReadNumber(size->key, step.diameter))
        step.fault = Fault::NotADiameter;
    else if (step.diameter == 0)
        step.fault = Fault::ZeroDiameter;
    else
        step.fault = Fault::None;
    return step;
}

FeedStep ReadFeed(const std::vector<std::string>& feeds, int32_t column) {
    FeedStep step;
    if (column < 1 || static_cast<size_t>(column) > feeds.size())
        step.fault = FeedStep::Fault::ColumnBeyondList;
    else if (!ReadNumber(feeds[static_cast<size_t>(column) - 1], step.fz))
        step.fault = FeedStep::Fault::NotANumber;
    return step;
}

Speeds ComputeSpeeds(long double vc, long double diameter, long double z, long double fz) {
    const long double n = WrittenSpindleSpeed(SpindleSpeed(vc, diameter));
    return {n, TableFeed(fz, z, n)};
}

bool TableFeedAbove(long double vc, long double diameter, long double z, long double fz,
                    int32_t maxFeed) {
    // Writing the speed with 2 decimals moves the feed by at most z x fz x 0.005: a feed
    // more than 0.1 % from the limit cannot cross it (speeds above 5 1/min).
    const long double n = SpindleSpeed(vc, diameter);
    if (std::fabs(n) > 5 && std::fabs(n) < 1e7L && std::fabs(z) < 1e6L && std::fabs(fz) < 1e6L) {
        const long double vf = TableFeed(fz, z, n);
        if (std::fabs(vf - maxFeed) > 0.001L * std::fabs(vf) + 1e-9L)
            return vf > maxFeed;
    }
    return ComputeSpeeds(vc, diameter, z, fz).vf > maxFeed;
}

SpeedPlace PlaceSpindleSpeed(long double vc, long double diameter, long double z,
                             long double fz, int32_t minRpm, int32_t maxRpm) {
    const long double n = SpindleSpeed(vc, diameter);
    // Writing with 2 decimals moves a speed below 10^7 by at most 0.005, and the table
    // feed of such a speed cannot overflow while z and fz stay below 10^2000. Only a
    // speed that close to a limit, or numbers that large, need the written speed.
    constexpr long double kLargeFactor = 1e2000L;
    const bool sure = std::fabs(n) < 1e7L && std::fabs(z) < kLargeFactor &&
                      std::fabs(fz) < kLargeFactor && std::fabs(n - maxRpm) > 0.01L &&
                      std::fabs(n - minRpm) > 0.01L;
    const long double written = sure ? n : ComputeSpeeds(vc, diameter, z, fz).n;
    if (written > maxRpm) return SpeedPlace::AboveMax;
    if (written < minRpm) return SpeedPlace::BelowMin;
    return SpeedPlace::Within;
}
