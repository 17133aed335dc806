#include "import/ExactDigits.h"

#include "calc/CuttingFormulas.h"
#include "errors/Exceptions.h"
#include "numeric/NumberText.h"
#include "tools/ToolPick.h"

namespace {

// The shortest text of `value`, from 6 significant digits up, that `reproduces`; "" when
// none up to 17 does.
template <class Reproduces> std::string ExactText(long double value, Reproduces reproduces) {
    for (int digits = 6; digits <= 17; ++digits) {
        const std::string text = ToolFileNumber(value, digits);
        try {
            if (reproduces(ReadBack(text))) return text;
        } catch (const Exception&) {
            return "";
        }
    }
    return "";
}

} // namespace

long double ReadBack(const std::string& text) {
    long double value = 0;
    TryStrToFloat(text, '.', value);
    return value;
}

// The material's cutting speed written so that the window, picking this tool's size,
// shows the preset's spindle speed. False where no text does.
bool ExactSpeed(ToolFileDraft::Material& material, const SourceTool& tool,
                const SourcePreset& preset, int teeth) {
    const long double d = ReadBack(ToolFileNumber(tool.diameter));
    const std::string want = SourceResultText(preset.n);
    const auto reproduces = [&](long double vc) {
        return ResultText(ComputeSpeeds(vc, d, teeth, 0).n) == want;
    };
    // The source's own cutting speed where it has one whose digits give the speed, else
    // the one the speed gives.
    if (preset.ownCuttingData) material.vcText = ExactText(preset.vc, reproduces);
    if (material.vcText.empty()) material.vcText = ExactText(CuttingSpeed(d, preset.n), reproduces);
    if (material.vcText.empty()) return false;
    material.vc = ReadBack(material.vcText);
    return true;
}

// The feed per tooth of column `m` written so that the window shows the preset's table
// feed from the spindle speed it computes for this size: `d` and `vc` as the window reads
// the size and the material's cutting speed. False where no text does.
bool ExactFeed(long double d, long double vc, ToolFileDraft::Size& size, size_t m,
               const SourcePreset& preset, int teeth) {
    try {
        const long double n = ComputeSpeeds(vc, d, teeth, 0).n;
        const std::string want = SourceResultText(preset.vf);
        const auto reproduces = [&](long double fz) {
            return ResultText(TableFeed(fz, teeth, n)) == want;
        };
        size.feedTexts[m].clear();
        if (preset.ownCuttingData) size.feedTexts[m] = ExactText(preset.fz, reproduces);
        if (size.feedTexts[m].empty())
            size.feedTexts[m] = ExactText(FeedPerTooth(preset.vf, n, teeth), reproduces);
    } catch (const Exception&) {
        size.feedTexts[m].clear();
    }
    if (size.feedTexts[m].empty()) return false;
    size.feeds[m] = ReadBack(size.feedTexts[m]);
    return true;
}
