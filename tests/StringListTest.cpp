/*
 * Splits comma-separated texts into list items and checks the items, their count and the error for
 * a bad index. Each row of the table is read by SetDelimitedText into a list that already holds an
 * item, then by SetCommaText into a fresh one, and the two must agree in count. Blanks and control
 * characters separate as a comma does, quotes keep commas and blanks inside an item, and a NUL
 * ends the text. The remaining tests cover reading outside the list and a text of ten megabytes.
 */
#include "errors/Exceptions.h"
#include "files/TStringList.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using named_case::PrintTo;

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> items;
};

class CommaListSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CommaListSplit, GivesTheElements) {
    TStringList list;
    // Setting the text must replace the old contents, so "stale" may not turn up among the items.
    list.Add("stale");
    list.SetDelimitedText(GetParam().text);
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i)
        items.push_back(list[i]);
    EXPECT_EQ(items, GetParam().items);

    TStringList viaCommaText;
    viaCommaText.SetCommaText(GetParam().text);
    EXPECT_EQ(viaCommaText.Count(), list.Count());
}

// A comma at the very end opens one more empty item, but one followed by a blank does not: "120,"
// gives two items, "120, " gives one.
INSTANTIATE_TEST_SUITE_P(
    Texts, CommaListSplit,
    testing::Values(SplitCase{"MaterialDefault", "1.0,1", {"1.0", "1"}},
                    SplitCase{"BlankAfterComma", "120, 2", {"120", "2"}},
                    SplitCase{"BlankInsteadOfComma", "120 2", {"120", "2"}},
                    SplitCase{"BlanksAroundComma", "90 , 2", {"90", "2"}},
                    SplitCase{"EmptyInTheMiddle", "120,,2", {"120", "", "2"}},
                    SplitCase{"TrailingComma", "120,", {"120", ""}},
                    SplitCase{"TrailingCommaThenBlank", "120, ", {"120"}},
                    SplitCase{"LeadingComma", ",2", {"", "2"}}, SplitCase{"Empty", "", {}},
                    SplitCase{"OnlyBlanks", " \t ", {}}, SplitCase{"LoneComma", ",", {"", ""}},
                    SplitCase{"Quoted", "\"a, b\",c", {"a, b", "c"}},
                    SplitCase{"DoubledQuote", "\"say \"\"hi\"\"\"", {"say \"hi\""}},
                    SplitCase{"UnclosedQuote", "\"abc,d", {"abc,d"}},
                    SplitCase{"QuoteThenText", "\"a\"b", {"a", "b"}},
                    SplitCase{"ControlCharactersAreBlanks",
                              "1\x01"
                              "2",
                              {"1", "2"}},
                    SplitCase{"NulEndsText", std::string("1,2\0,3", 6), {"1", "2"}},
                    SplitCase{"HighBytesKept", "\xC3\xA4,\xFF", {"\xC3\xA4", "\xFF"}}),
    CaseName());

TEST(StringList, IndexOutOfBoundsNamesTheIndex) {
    TStringList list;
    list.SetDelimitedText("90");
    EXPECT_EQ(list[0], "90");
    // With one item in the list, 0 is the only valid index: 1 is the first past the end, and -1
    // must be refused as well.
    for (int index : {1, -1, 7}) {
        try {
            (void)list[index];
            FAIL() << index;
        } catch (const EStringListError& e) {
            EXPECT_EQ(e.Message(), "List index out of bounds (" + std::to_string(index) + ")");
        }
    }
}

TEST(StringList, TenMegabyteText) {
    TStringList list;
    // n commas separate n + 1 items: 10 << 20 is 10,485,760 commas, hence 10,485,761 empty items.
    list.SetDelimitedText(std::string(10 << 20, ','));
    EXPECT_EQ(list.Count(), (10 << 20) + 1);
}

} // namespace
