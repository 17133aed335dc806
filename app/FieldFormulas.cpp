// The four formulas applied to the fields: read the inputs in order, compute, write
// the one result (2 decimals, 4 for the feed per tooth). A failure writes nothing.
#include "app/Unit1.h"

#include "calc/CuttingFormulas.h"
#include "numeric/NumberText.h"

// Parses with the user's separator only, so tool-file text has to go through FixDecimalSeparator
// before it reaches a field.
long double TForm1::ReadNumber(const TEdit* field) const {
    return StrToFloat(field->Text(), DecimalSeparator());
}

void TForm1::WriteNumber(TEdit* field, long double value, int decimals) {
    field->SetText(FloatToStrF(value, kResultPrecision, decimals, DecimalSeparator()));
}

// computing_ is set before the first read, so a failed read is also reported under this result.
// Writing E_nRPM runs E_nRPMChange before returning, which may put a limit there instead.
void TForm1::ComputeSpindleSpeed() {
    computing_ = Result::SpindleSpeed;
    const long double vc = ReadNumber(E_VC);
    const long double diameter = ReadNumber(E_Dia);
    WriteNumber(E_nRPM, SpindleSpeed(vc, diameter), kResultDecimals);
}

void TForm1::ComputeCuttingSpeed() {
    computing_ = Result::CuttingSpeed;
    const long double diameter = ReadNumber(E_Dia);
    const long double n = ReadNumber(E_nRPM);
    WriteNumber(E_VC, CuttingSpeed(diameter, n), kResultDecimals);
}

// Takes the speed from the field's text, so it must run after any step that rewrites or limits
// E_nRPM.
void TForm1::ComputeTableFeed() {
    computing_ = Result::TableFeed;
    const long double fz = ReadNumber(E_FZ);
    const long double z = ReadNumber(E_Z);
    const long double n = ReadNumber(E_nRPM);
    WriteNumber(E_VF, TableFeed(fz, z, n), kResultDecimals);
}

// Two decimals would turn a feed of 0.0125 into 0.01.
void TForm1::ComputeFeedPerTooth() {
    computing_ = Result::FeedPerTooth;
    const long double vf = ReadNumber(E_VF);
    const long double n = ReadNumber(E_nRPM);
    const long double z = ReadNumber(E_Z);
    WriteNumber(E_FZ, FeedPerTooth(vf, n, z), kFeedPerToothDecimals);
}
