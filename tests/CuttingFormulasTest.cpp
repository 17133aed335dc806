/*
 * Checks the basic speed and feed formulas in three ways: worked figures compared as formatted
 * text, the precision of pi, and failures that must raise EMathError. Comparing text ties each
 * result to the rounding of FloatToStrF as well, so a change in either the formulas or the number
 * writer can break these tests.
 */
#include "calc/CuttingFormulas.h"
#include "errors/Exceptions.h"
#include "numeric/NumberText.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using named_case::PrintTo;

// The worked figures of the calculator, written as the window writes them.
TEST(CuttingFormulas, WorkedFigures) {
    // 200 x 1000 / (π x 10) = 6366.198, rounded to two decimals.
    EXPECT_EQ(FloatToStrF(SpindleSpeed(200, 10), 8, 2, ','), "6366,20");
    EXPECT_EQ(FloatToStrF(TableFeed(0.01L, 4, 6366.20L), 8, 2, ','), "254,65");
    EXPECT_EQ(FloatToStrF(CuttingSpeed(10, 3000), 8, 2, ','), "94,25");
    EXPECT_EQ(FloatToStrF(TableFeed(0.01L, 4, 3000), 8, 2, ','), "120,00");
    // 100 / (3000 x 4) = 0.00833, hence four decimals instead of two.
    EXPECT_EQ(FloatToStrF(FeedPerTooth(100, 3000, 4), 8, 4, ','), "0,0083");
}

// pi is the double nearest pi (3.14159265358979311599...), not the extended one
// (3.14159265358979323846...): the difference shows in the 17th digit.
TEST(CuttingFormulas, PiIsTheDoubleValue) {
    // Diameter 1 and speed 1000 cancel the division by 1000, so the result is pi itself.
    EXPECT_EQ(FloatToStrF(CuttingSpeed(1, 1000), 18, 17, '.'), "3.14159265358979312");
}

// A tiny diameter gives a nine-digit spindle speed, written in the scientific form.
TEST(CuttingFormulas, NineDigitSpindleSpeedIsScientific) {
    // 1e6 / (π x 0.001) = 318309886.18 has nine digits before the point, more than the eight
    // digits of precision asked for.
    EXPECT_EQ(FloatToStrF(SpindleSpeed(1000, 0.001L), 8, 2, ','), "3,1830989E8");
}

struct FailureCase {
    const char* name;
    // Holds the call unevaluated, so that the exception is raised inside the test's try block and
    // not while the table is built.
    std::function<long double()> formula;
    const char* message;
};

class CuttingFormulaFailures : public testing::TestWithParam<FailureCase> {};

TEST_P(CuttingFormulaFailures, RaiseInsteadOfInfinityOrNaN) {
    try {
        const long double r = GetParam().formula();
        // Reached only if nothing was raised; the value is printed to show what came back instead.
        FAIL() << "gave " << static_cast<double>(r);
    } catch (const EMathError& e) {
        EXPECT_EQ(e.Message(), GetParam().message);
    }
}

// Zero over zero is an invalid operation, any other number over zero a division by zero, also for
// -0.0. Overflow counts in intermediate steps too: 1e4930 x 1000 already exceeds the long double's
// limit of about 1.19e4932, before anything is divided.
INSTANTIATE_TEST_SUITE_P(
    Errors, CuttingFormulaFailures,
    testing::Values(
        FailureCase{"SpindleSpeedZeroDiameter", [] { return SpindleSpeed(200, 0); },
                    "Floating point division by zero"},
        FailureCase{"SpindleSpeedZeroOverZero", [] { return SpindleSpeed(0, 0); },
                    "Invalid floating point operation"},
        FailureCase{"SpindleSpeedNegativeZeroDiameter", [] { return SpindleSpeed(5, -0.0L); },
                    "Floating point division by zero"},
        FailureCase{"FeedPerToothZeroTeeth", [] { return FeedPerTooth(100, 3000, 0); },
                    "Floating point division by zero"},
        FailureCase{"FeedPerToothZeroSpindleSpeed", [] { return FeedPerTooth(100, 0, 4); },
                    "Floating point division by zero"},
        FailureCase{"FeedPerToothAllZero", [] { return FeedPerTooth(0, 0, 4); },
                    "Invalid floating point operation"},
        FailureCase{"SpindleSpeedOverflowInProduct", [] { return SpindleSpeed(1e4930L, 1); },
                    "Floating point overflow"},
        FailureCase{"SpindleSpeedOverflowInQuotient",
                    [] { return SpindleSpeed(1e4000L, 1e-4000L); }, "Floating point overflow"},
        FailureCase{"CuttingSpeedOverflow", [] { return CuttingSpeed(1e3000L, 1e3000L); },
                    "Floating point overflow"},
        FailureCase{"TableFeedOverflow", [] { return TableFeed(1e3000L, 1e3000L, 1); },
                    "Floating point overflow"},
        FailureCase{"FeedPerToothOverflow", [] { return FeedPerTooth(1e4000L, 1e-1000L, 1); },
                    "Floating point overflow"}),
    CaseName());

} // namespace
