// Choosing what comes in from a source: words with accents and in any case, inch and
// millimetre diameters, types, T numbers and ranges, combined; a choice of nothing is an
// error that says why, and a choice that cannot be read a usage error.
#include "import/ToolChoice.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

namespace {

using named_case::PrintTo;

// Runs command-line arguments through ReadCommandLine and ReadToolChoice, then asks Chosen about
// each tool of one small fixed list and compares the positions that pass. Arguments that parse as
// options but hold an unreadable value stop at ReadToolChoice, whose message is compared in full.
// A separate test hands the same list to ChooseTools and checks the finding for a choice that
// matches nothing.
constexpr Option kChoiceOptions[] = {{0, "only", "WORDS", ""},
                                     {0, "diameter", "MIN-MAX", ""},
                                     {0, "type", "TYPE", ""},
                                     {0, "numbers", "LIST", ""}};

// The cases name these tools by position, so a new tool goes at the end, and even there it must be
// checked against each case's ranges and words.
std::vector<SourceTool> Tools() {
    const auto tool = [](std::string description, std::string vendor, std::string type, int number,
                         long double diameter, std::string productId) {
        SourceTool t;
        t.description = std::move(description);
        t.vendor = std::move(vendor);
        t.type = std::move(type);
        t.number = number;
        t.diameter = diameter;
        t.productId = std::move(productId);
        return t;
    };
    // Diameters are in millimetres: 3.175 is exactly 1/8 inch (25.4 / 8), so this tool sits right
    // on the lower end of the inch ranges below.
    return {tool("Fr\xC3\xA4ser 3-Schneider Alu", "Acme", "flat end mill", 13, 6, ""),
            tool("Ball nose 1/8\"", "Harvey", "ball end mill", 2, 3.175L, "HT-50"),
            tool("Face mill", "", "face mill", 35, 50, ""),
            tool("Flat 12", "", "flat end mill", 0, 12, "")};
}

struct ChoiceCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<size_t> chosen; // of Tools(), in order
    // Empty means the choice must be readable; only then is the chosen list compared.
    std::string error = {};     // of the line
};

class ToolChoices : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ToolChoices, ChooseOrSayWhy) {
    const ChoiceCase& c = GetParam();
    const ParsedOptions line = ReadCommandLine(c.args, kChoiceOptions);
    ASSERT_EQ(line.error, "");
    ToolChoice choice;
    EXPECT_EQ(ReadToolChoice(line, choice), c.error);
    if (!c.error.empty()) return;
    std::vector<size_t> chosen;
    const std::vector<SourceTool> tools = Tools();
    // Positions are gathered in ascending order, so a case must list them that way too.
    for (size_t i = 0; i < tools.size(); ++i)
        if (Chosen(tools[i], choice)) chosen.push_back(i);
    EXPECT_EQ(chosen, c.chosen);
}

// Words must all match, but may do so in different fields: "harvey ht-50" takes one from the
// vendor and one from the product id, while "end mill" leaves out the face mill for want of "end".
// Ranges include both ends, so 6-12 takes the 6 and the 12. Repeated types widen the choice;
// different options narrow it: of the two flat end mills, 3-8 keeps only the 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToolChoices,
    testing::Values(
        ChoiceCase{"WordsWithoutAccentsOrCase", {"--only", "FRASER alu"}, {0}},
        ChoiceCase{"WordsWithAccents", {"--only", "fr\xC3\xA4ser"}, {0}},
        ChoiceCase{"VendorAndProductId", {"--only", "harvey ht-50"}, {1}},
        ChoiceCase{"TNumber", {"--only", "T13"}, {0}},
        ChoiceCase{"TypeAmongTheTexts", {"--only", "end mill"}, {0, 1, 3}},
        ChoiceCase{"MillimetreRange", {"--diameter", "6-12"}, {0, 3}},
        ChoiceCase{"DecimalComma", {"--diameter", "3,175-6"}, {0, 1}},
        ChoiceCase{"InchRange", {"--diameter", "1/8-1/4in"}, {0, 1}},
        ChoiceCase{"InchEachEnd", {"--diameter", "1/8\"-1/4\""}, {0, 1}},
        ChoiceCase{"OneDiameter", {"--diameter", "50"}, {2}},
        ChoiceCase{"Types", {"--type", "ball end mill", "--type", "FACE MILL"}, {1, 2}},
        ChoiceCase{"NumbersAndRanges", {"--numbers", "1-13,35"}, {0, 1, 2}},
        ChoiceCase{"Combined", {"--type", "flat end mill", "--diameter", "3-8"}, {0}},
        ChoiceCase{"NothingChosen", {"--only", "Haas"}, {}},
        ChoiceCase{"RangeBackwards",
                   {"--diameter", "12-3"},
                   {},
                   "--diameter '12-3': the smaller diameter first"},
        ChoiceCase{
            "NoDiameter",
            {"--diameter", "big"},
            {},
            "--diameter 'big': a diameter is a number (\"6\", \"2,5\") or a fraction (\"1/8\")"},
        ChoiceCase{"BadNumbers",
                   {"--numbers", "5-x"},
                   {},
                   "--numbers '5-x': T numbers and ranges of them (\"1-20,35\")"},
        ChoiceCase{"NoWords", {"--only", "  "}, {}, "--only '  ' holds no word"}),
    CaseName());

TEST(ToolChoices, NoneChosenIsAnErrorThatSaysWhy) {
    const ParsedOptions line =
        ReadCommandLine({"--only", "Haas", "--diameter", "3-12"}, kChoiceOptions);
    ToolChoice choice;
    // The choice itself is readable; that it matches nothing shows only against the tools.
    ASSERT_EQ(ReadToolChoice(line, choice), "");
    std::vector<SourceTool> tools = Tools();
    std::vector<Finding> findings;
    EXPECT_EQ(ChooseTools(tools, choice, "lib.json", findings), 4u);
    ASSERT_EQ(findings.size(), 1u);
    // The message repeats both options, although 3-12 alone would fit three of the tools.
    EXPECT_EQ(FormatFinding(findings[0]),
              "lib.json: error: --only 'Haas' --diameter '3-12' choose none of the 4 milling "
              "cutters read: nothing to import");
}

} // namespace
