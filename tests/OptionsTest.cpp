// Command lines read the GNU way: what each form of an option gives, and the errors,
// against a small table of options like the programs'.
#include "cli/Options.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using named_case::PrintTo;
using Args = std::vector<std::string>;

constexpr Option kOptions[] = {
    {'o', "output", "FILE", "the chart to write"},
    {0, "paper", "SIZE", "a4 or letter"},
    {0, "portrait", nullptr, "portrait pages\ninstead of landscape"},
    {'q', "quiet", nullptr, "print errors only"},
    {'h', "help", nullptr, nullptr},
};

struct LineCase {
    const char* name;
    Args args;
    Args given; // "name=value" in order
    Args operands;
    std::string error;
};

class OptionForms : public testing::TestWithParam<LineCase> {};

TEST_P(OptionForms, ReadAsGnuToolsReadThem) {
    const LineCase& c = GetParam();
    const ParsedOptions line = ReadCommandLine(c.args, kOptions);
    EXPECT_EQ(line.error, c.error);
    Args given;
    for (const ParsedOptions::Given& g : line.given)
        given.push_back(std::string(g.option->longName) + "=" + g.value);
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(line.operands, c.operands);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OptionForms,
    testing::Values(
        LineCase{"OperandsAnywhere", {"a", "-o", "x.pdf", "b"}, {"output=x.pdf"}, {"a", "b"}, ""},
        LineCase{"ValueJoined", {"-ox.pdf", "--paper=a4"}, {"output=x.pdf", "paper=a4"}, {}, ""},
        LineCase{"ClusterOfFlags", {"-qh"}, {"quiet=", "help="}, {}, ""},
        LineCase{
            "StartOfALongName", {"--out", "x.pdf", "--qui"}, {"output=x.pdf", "quiet="}, {}, ""},
        LineCase{"DoubleDashEndsOptions", {"--", "-q", "--paper"}, {}, {"-q", "--paper"}, ""},
        LineCase{"DashAloneIsAnOperand", {"-"}, {}, {"-"}, ""},
        LineCase{"ValueStartingWithADash", {"-o", "-q"}, {"output=-q"}, {}, ""},
        LineCase{"UnknownLong", {"--bogus=1"}, {}, {}, "unknown option '--bogus=1'"},
        LineCase{"UnknownShort", {"-qz"}, {}, {}, "unknown option '-z'"},
        LineCase{"Ambiguous", {"--p"}, {}, {}, "option '--p' is ambiguous"},
        LineCase{"MissingValueShort", {"-q", "-o"}, {}, {}, "option '-o' needs FILE"},
        LineCase{"MissingValueLong", {"--paper"}, {}, {}, "option '--paper' needs SIZE"},
        LineCase{"FlagWithAValue", {"--quiet=yes"}, {}, {}, "option '--quiet' takes no value"},
        LineCase{
            "StartOfAFlagWithAValue", {"--portr=1"}, {}, {}, "option '--portr' takes no value"}),
    CaseName());

// Qt's way for the window: one dash before a long name; a single letter stays short.
TEST(OptionForms, SingleDashLongNames) {
    const ParsedOptions line =
        ReadCommandLine({"-portrait", "-q", "-paper", "a4"}, kOptions, SingleDash::LongOptions);
    ASSERT_EQ(line.error, "");
    ASSERT_EQ(line.given.size(), 3u);
    EXPECT_STREQ(line.given[0].option->longName, "portrait");
    EXPECT_STREQ(line.given[1].option->longName, "quiet");
    EXPECT_EQ(*line.Last("paper"), "a4");
    // A short option given a value with "=" is named as such, never "ambiguous" for the
    // long names its letter starts.
    EXPECT_EQ(ReadCommandLine({"-h=1"}, kOptions, SingleDash::LongOptions).error,
              "option '-h' takes no value");
}

// A program asking for an option its table does not hold has misspelt it: that fails
// loudly rather than reading as "not given".
TEST(OptionForms, ANameOutsideTheTableIsTheProgramsMistake) {
    const ParsedOptions line = ReadCommandLine({"-q"}, kOptions);
    EXPECT_TRUE(line.Has("quiet"));
    EXPECT_THROW((void)line.Has("qiuet"), std::logic_error);
    EXPECT_THROW((void)line.All("papers"), std::logic_error);
    const ParsedOptions wrong = ReadCommandLine({"--bogus"}, kOptions);
    EXPECT_FALSE(wrong.Has("quiet")); // a line that could not be read still knows its table
}

// --help lists what is listed, aligned, continuation lines under the text.
TEST(OptionForms, HelpFromTheSameTable) {
    EXPECT_EQ(OptionsHelp(kOptions), "Options:\n"
                                     "  -o, --output FILE  the chart to write\n"
                                     "      --paper SIZE   a4 or letter\n"
                                     "      --portrait     portrait pages\n"
                                     "                     instead of landscape\n"
                                     "  -q, --quiet        print errors only\n");
}

} // namespace
