/*
 * Checks the conversions between text and numbers: reading and writing floating point values and
 * 32-bit integers, and finding or rewriting the decimal mark. The larger topics run as tables,
 * where a row struct feeds a parameterised fixture whose single body makes the call and compares
 * the result. Reading floats has one table for accepted texts and one for refused texts, because a
 * refusal is also checked for its message. The decimal mark is an argument of the float
 * conversions, so the last test can switch the process to a comma locale and expect the same
 * results as before. That test changes state shared by the whole process, the C locale and an
 * environment variable, and resets both at its end.
 */
#include "numeric/NumberText.h"
#include "errors/Exceptions.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

namespace {

using named_case::PrintTo;

struct ReadCase {
    const char* name;
    std::string text;
    char sep;
    long double expected;
};

class StrToFloatAccepts : public testing::TestWithParam<ReadCase> {};

TEST_P(StrToFloatAccepts, GivesTheValue) {
    const ReadCase& c = GetParam();
    // The comparison is exact, with no tolerance. Where long double is wider than double, a reader
    // that went through double would miss 0.1L in the ExtendedPrecisionKept row.
    EXPECT_EQ(StrToFloat(c.text, c.sep), c.expected) << '"' << c.text << '"';
}

// Too small and too large are treated differently: 1e-99999 reads as 0, while 1e5000 stands among
// the refused texts. An exponent mark without digits is dropped, so "7e" gives 7. With a zero
// mantissa the size of the exponent does not matter, even when it has more digits than a 64-bit
// integer can hold. A lone separator counts as zero, but a lone sign is refused. LargestExtended
// needs a long double with the range of the 80-bit format.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToFloatAccepts,
    testing::Values(
        ReadCase{"CommaDecimal", "1,5", ',', 1.5L}, ReadCase{"PointDecimal", "1.5", '.', 1.5L},
        ReadCase{"LeadingAndTrailingSpaces", "  1,5  ", ',', 1.5L},
        ReadCase{"LoneSeparatorIsZero", ",", ',', 0.0L},
        ReadCase{"SeparatorFirst", ",5", ',', 0.5L}, ReadCase{"SeparatorLast", "5,", ',', 5.0L},
        ReadCase{"SignedSeparatorOnly", "-,", ',', 0.0L}, ReadCase{"PlusSign", "+3", '.', 3.0L},
        ReadCase{"MinusSign", "-0.25", '.', -0.25L}, ReadCase{"Exponent", "1e3", '.', 1000.0L},
        ReadCase{"UpperExponentNegative", "25E-2", '.', 0.25L},
        ReadCase{"ExponentWithoutDigits", "7e", '.', 7.0L},
        ReadCase{"ExponentSignWithoutDigits", "7E+", '.', 7.0L},
        ReadCase{"LeadingZeros", "0007", '.', 7.0L},
        ReadCase{"ExtendedPrecisionKept", "0.1", '.', 0.1L},
        ReadCase{"UnderflowIsZero", "1e-99999", '.', 0.0L},
        ReadCase{"HugeExponentOfZero", "0e99999999999999999999", '.', 0.0L},
        ReadCase{"FiveThousandDigits", std::string(5000, '0') + "12", '.', 12.0L},
        ReadCase{"LargestExtended", "1.18973149535723176502e4932", '.',
                 1.18973149535723176502e4932L}),
    CaseName());

struct RejectCase {
    const char* name;
    // A std::string, not a char pointer, so that a row can hold a NUL in the middle of its text.
    std::string text;
    char sep;
};

class StrToFloatRejects : public testing::TestWithParam<RejectCase> {};

TEST_P(StrToFloatRejects, WithTheTextInTheMessage) {
    const RejectCase& c = GetParam();
    // EXPECT_THROW would check only the type; the catch is needed to compare the message. An
    // exception of an unrelated type is not caught here and fails the test.
    try {
        StrToFloat(c.text, c.sep);
        // Cut to 40 characters because one row holds 5000 digits.
        FAIL() << "accepted \"" << c.text.substr(0, 40) << '"';
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'" + c.text + "' is not a valid floating point value");
    }
}

// Spaces around a number are skipped, but tabs are not. The mark not asked for is refused, never
// taken as a substitute: "1.5" fails under ',' and "0,01" under '.'. In EmbeddedNul the literal is
// split because "\02" would be one octal escape, and the length 3 is given because the constructor
// would otherwise stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToFloatRejects,
    testing::Values(RejectCase{"Empty", "", ','}, RejectCase{"OnlySpaces", "   ", ','},
                    RejectCase{"MinusAlone", "-", ','}, RejectCase{"PlusAlone", "+", ','},
                    RejectCase{"PointUnderCommaUser", "1.5", ','},
                    RejectCase{"CommaUnderPointUser", "0,01", '.'},
                    RejectCase{"TwoSeparators", "1,2,3", ','},
                    RejectCase{"DigitGrouping", "1 000", '.'},
                    RejectCase{"TabNotSkipped", "\t1", '.'}, RejectCase{"TrailingTab", "1\t", '.'},
                    RejectCase{"ExponentAlone", "e5", '.'}, RejectCase{"DoubleSign", "--1", '.'},
                    RejectCase{"Letters", "abc", '.'}, RejectCase{"Infinity", "inf", '.'},
                    RejectCase{"NotANumber", "nan", '.'}, RejectCase{"Hexadecimal", "0x10", '.'},
                    RejectCase{"OverflowingExponent", "1e5000", '.'},
                    RejectCase{"HugeExponent", "1e99999", '.'},
                    RejectCase{"OverflowingDigits", std::string(5000, '9'), '.'},
                    RejectCase{"EmbeddedNul",
                               std::string("1\0"
                                           "2",
                                           3),
                               '.'},
                    RejectCase{"NonAsciiDigit", "\xEF\xBC\x91", '.'},
                    RejectCase{"BinaryGarbage", "\x01\xFF\x80,\x7F", ','}),
    CaseName());

TEST(StrToFloat, TenMegabyteLinesEndInValueOrError) {
    // The value is 10 to the power of -10000001, far below the smallest long double, so it must
    // come out as zero and not as an error.
    const std::string zeros = "0," + std::string(10'000'000, '0') + "1";
    EXPECT_EQ(StrToFloat(zeros, ','), 0.0L);
    EXPECT_THROW(StrToFloat(std::string(10'000'000, '7'), '.'), EConvertError);
    EXPECT_THROW(StrToFloat(std::string(10'000'000, 'x'), '.'), EConvertError);
}

struct WriteCase {
    const char* name;
    long double value;
    int decimals;
    const char* point;
    const char* comma;
};

class FloatToStrFFixed : public testing::TestWithParam<WriteCase> {};

TEST_P(FloatToStrFFixed, WritesBothNotations) {
    const WriteCase& c = GetParam();
    // The 8 is the number of significant digits. It limits the result before the decimals are
    // applied: 1234567.891 becomes 1234567.9 and is then padded to "1234567.90".
    EXPECT_EQ(FloatToStrF(c.value, 8, c.decimals, '.'), c.point);
    EXPECT_EQ(FloatToStrF(c.value, 8, c.decimals, ','), c.comma);
}

// Fixed notation lasts as long as the value rounded to eight digits has at most eight before the
// mark: 99999999.4 gives "99999999.00", while 99999999.5 rounds up to nine digits and gives "1E8".
// Halves go away from zero, so 0.125 gives 0.13 and -0.125 gives -0.13. 0.145 has no exact binary
// form but must still round as a half, to 0.15. A result that rounds to zero loses its minus sign.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatToStrFFixed,
    testing::Values(WriteCase{"WholeNoGrouping", 3000, 2, "3000.00", "3000,00"},
                    WriteCase{"FourDecimals", 0.0125L, 4, "0.0125", "0,0125"},
                    WriteCase{"RoundsToZero", 0.001L, 2, "0.00", "0,00"},
                    WriteCase{"PadsDecimals", 0.001L, 4, "0.0010", "0,0010"},
                    WriteCase{"HalfAwayFromZero", 0.125L, 2, "0.13", "0,13"},
                    WriteCase{"NegativeHalfAwayFromZero", -0.125L, 2, "-0.13", "-0,13"},
                    WriteCase{"NegativeZeroHasNoSign", -0.001L, 2, "0.00", "0,00"},
                    WriteCase{"MinusZero", -0.0L, 2, "0.00", "0,00"},
                    WriteCase{"EighthDigitRounds", 1234567.891L, 2, "1234567.90", "1234567,90"},
                    WriteCase{"EightIntegerDigits", 12345678.9L, 2, "12345679.00", "12345679,00"},
                    WriteCase{"LastFixed", 99999999.4L, 2, "99999999.00", "99999999,00"},
                    WriteCase{"FirstScientific", 99999999.5L, 2, "1E8", "1E8"},
                    WriteCase{"ScientificEightDigits", 123456789, 2, "1.2345679E8", "1,2345679E8"},
                    WriteCase{"NegativeScientific", -123456789, 2, "-1.2345679E8", "-1,2345679E8"},
                    WriteCase{"HugeScientific", 1e4000L, 2, "1E4000", "1E4000"},
                    WriteCase{"EighteenDigitReduction", 0.145L, 2, "0.15", "0,15"},
                    WriteCase{"CarryIntoNewDigit", 9.999L, 2, "10.00", "10,00"},
                    WriteCase{"SpindleSpeed", 6366.1977236758134L, 2, "6366.20", "6366,20"},
                    WriteCase{"TinyPositive", 1e-4000L, 2, "0.00", "0,00"},
                    WriteCase{"NoDecimals", 2.5L, 0, "3", "3"}),
    CaseName());

// Infinity and NaN raise different exceptions, so neither can end up as a word in the written
// text.
TEST(FloatToStrF, NonFiniteValuesAreNeverWritten) {
    EXPECT_THROW(FloatToStrF(std::numeric_limits<long double>::infinity(), 8, 2, ','), EOverflow);
    EXPECT_THROW(FloatToStrF(-std::numeric_limits<long double>::infinity(), 8, 2, ','), EOverflow);
    EXPECT_THROW(FloatToStrF(std::numeric_limits<long double>::quiet_NaN(), 8, 2, ','), EInvalidOp);
    EXPECT_THROW(FloatToStr(std::numeric_limits<long double>::quiet_NaN(), ','), EInvalidOp);
}

TEST(FloatToStrF, ScientificFormReadsBack) {
    // Written with eight digits the value is "1,2345679E8", so the ninth digit is lost and
    // 123456790 comes back, not 123456789.
    EXPECT_EQ(StrToFloat(FloatToStrF(123456789, 8, 2, ','), ','), 123456790.0L);
}

// The general format writes no padding zeros and changes to an exponent between 0.0001 and
// 0.00001.
TEST(FloatToStr, GeneralFormat) {
    EXPECT_EQ(FloatToStr(0.5L, ','), "0,5");
    EXPECT_EQ(FloatToStr(0.5L, '.'), "0.5");
    EXPECT_EQ(FloatToStr(100, '.'), "100");
    EXPECT_EQ(FloatToStr(-2.25L, '.'), "-2.25");
    EXPECT_EQ(FloatToStr(0.1L, '.'), "0.1");
    EXPECT_EQ(FloatToStr(0.0001L, '.'), "0.0001");
    EXPECT_EQ(FloatToStr(0.00001L, '.'), "1E-5");
    EXPECT_EQ(FloatToStr(1e20L, '.'), "1E20");
    EXPECT_EQ(FloatToStr(0, '.'), "0");
}

struct IntCase {
    const char* name;
    const char* text;
    bool ok;
    // Not looked at when ok is false; those rows carry 0 as a filler.
    int32_t value;
};

class StrToIntTable : public testing::TestWithParam<IntCase> {};

TEST_P(StrToIntTable, AcceptsOrRejects) {
    const IntCase& c = GetParam();
    if (c.ok) {
        EXPECT_EQ(StrToInt(c.text), c.value);
        return;
    }
    try {
        StrToInt(c.text);
        FAIL() << "accepted \"" << c.text << '"';
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), std::string("'") + c.text + "' is not a valid integer value");
    }
}

// Hexadecimal digits are taken as a 32-bit pattern, so $FFFFFFFF is -1 and 0X80000000 is
// INT32_MIN, although decimal 2147483648 is refused as too large. $1F40 is 4096 + 3840 + 64 =
// 8000. A sign before a hexadecimal prefix is refused. Unlike StrToFloat, only leading spaces are
// skipped: "5 " fails.
INSTANTIATE_TEST_SUITE_P(
    Texts, StrToIntTable,
    testing::Values(
        IntCase{"Zero", "0", true, 0}, IntCase{"Negative", "-5", true, -5},
        IntCase{"Plus", "+7", true, 7}, IntCase{"LeadingSpaces", "  12", true, 12},
        IntCase{"Max", "2147483647", true, 2147483647},
        IntCase{"Min", "-2147483648", true, INT32_MIN}, IntCase{"DollarHex", "$1F40", true, 8000},
        IntCase{"ZeroXHex", "0x1F40", true, 8000}, IntCase{"XHexLower", "x1f40", true, 8000},
        IntCase{"HexAllOnesIsMinusOne", "$FFFFFFFF", true, -1},
        IntCase{"HexHighBitNegative", "0X80000000", true, INT32_MIN},
        IntCase{"Empty", "", false, 0}, IntCase{"Spaces", "  ", false, 0},
        IntCase{"TrailingSpace", "5 ", false, 0}, IntCase{"AboveMax", "2147483648", false, 0},
        IntCase{"BelowMin", "-2147483649", false, 0}, IntCase{"Fraction", "8000.5", false, 0},
        IntCase{"Letters", "abc", false, 0}, IntCase{"SignAlone", "-", false, 0},
        IntCase{"PrefixAlone", "0x", false, 0}, IntCase{"SignedHex", "-$5", false, 0},
        IntCase{"HexTooLong", "$100000000", false, 0}, IntCase{"Exponent", "1e3", false, 0},
        IntCase{"ManyDigits", "99999999999999999999999999999999999999999999999999", false, 0}),
    CaseName());

TEST(IntToStr, PlainDecimal) {
    EXPECT_EQ(IntToStr(3000), "3000");
    EXPECT_EQ(IntToStr(-5), "-5");
    // The lowest value is the edge case: its positive counterpart does not fit in an int32_t, so
    // negating it first would overflow.
    EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
}

TEST(DetectDecimalSeparator, FollowsTheSetting) {
    for (const char sep : {',', '.'}) {
        EXPECT_EQ(DetectDecimalSeparator(sep), sep);
        // In "0,5" the character at index 1 is the mark, which ties the detected separator to the
        // one FloatToStr writes.
        EXPECT_EQ(DetectDecimalSeparator(sep), FloatToStr(0.5L, sep)[1]);
    }
}

struct FixCase {
    const char* name;
    const char* text;
    char sep;
    const char* expected;
};

class FixDecimalSeparatorTable : public testing::TestWithParam<FixCase> {};

TEST_P(FixDecimalSeparatorTable, Rewrites) {
    const FixCase& c = GetParam();
    EXPECT_EQ(FixDecimalSeparator(c.text, c.sep), c.expected);
}

// A text that already has the wanted mark stays untouched, so "1.000,5" keeps its point. Otherwise
// only the first other mark changes: "1.2.3" becomes "1,2.3", which is still no number, since the
// function rewrites without validating. For a separator such as ';' only the comma is replaced and
// a point stays.
INSTANTIATE_TEST_SUITE_P(Texts, FixDecimalSeparatorTable,
                         testing::Values(FixCase{"PointBecomesComma", "1.0", ',', "1,0"},
                                         FixCase{"OnlyFirstPoint", "1.2.3", ',', "1,2.3"},
                                         FixCase{"HasCommaAlready", "1.000,5", ',', "1.000,5"},
                                         FixCase{"NoMarkComma", "12", ',', "12"},
                                         FixCase{"EmptyComma", "", ',', ""},
                                         FixCase{"CommaBecomesPoint", "1,0", '.', "1.0"},
                                         FixCase{"HasPointAlready", "0.001", '.', "0.001"},
                                         FixCase{"OtherSeparatorTakesComma", "1,5", ';', "1;5"},
                                         FixCase{"OtherSeparatorLeavesPoint", "1.5", ';', "1.5"}),
                         CaseName());

// Qt calls setlocale(LC_ALL, ""), after which the C library reads and writes numbers
// with the user's mark. The conversions must not follow it.
TEST(NumberText, IgnoresTheProcessLocale) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "feedwright-locale";
    fs::create_directories(dir);
    const std::string target = (dir / "de_DE.UTF-8").string();
    // The generated locale stays in the temporary directory, so later runs find it and skip the
    // slow step.
    if (!fs::exists(target)) {
        const std::string cmd = "localedef -i de_DE -f UTF-8 '" + target + "' >/dev/null 2>&1";
        // A non-zero exit alone does not count as failure, because localedef can return one for
        // warnings and still write the locale.
        if (std::system(cmd.c_str()) != 0 && !fs::exists(target))
            GTEST_SKIP() << "no comma locale could be generated (localedef with de_DE missing)";
    }
    // Must come before setlocale, which looks in this directory when it loads the locale.
    setenv("LOCPATH", dir.c_str(), 1);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the generated comma locale could not be set";
    // Without a comma locale really in force, the checks below would pass even for conversions
    // that follow the locale.
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');

    // A reader that followed the locale, as strtold does, would stop at the point here and give 1.
    EXPECT_EQ(StrToFloat("1.5", '.'), 1.5L);
    EXPECT_THROW(StrToFloat("1.5", ','), EConvertError);
    EXPECT_EQ(StrToFloat("1,5", ','), 1.5L);
    EXPECT_EQ(FloatToStrF(1.5L, 8, 2, '.'), "1.50");
    EXPECT_EQ(FloatToStrF(123456789, 8, 2, '.'), "1.2345679E8");
    EXPECT_EQ(FloatToStr(0.5L, '.'), "0.5");

    // Back to the locale a C program starts in, so that tests run later in this process do not
    // inherit the comma.
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}

} // namespace
