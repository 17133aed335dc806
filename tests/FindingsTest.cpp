// Findings as every program reports them: one folding rule, one line for a terminal.
#include "findings/Findings.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using named_case::PrintTo;

// "file:line: severity: message" for each finding, in order.
std::vector<std::string> Lines(const std::vector<Finding>& findings) {
    std::vector<std::string> lines;
    for (const Finding& f : findings)
        lines.push_back(FormatFinding(f));
    return lines;
}

// Two of each kind are shown; the rest are counted on one closing line, at the place and
// severity of the first one counted; a finding of its own is never folded.
TEST(FindingFolds, PastTheShownOnesOfAKindOnlyACount) {
    FindingFolds folds(2);
    std::vector<Finding> list;
    for (int line = 1; line <= 5; ++line)
        folds.Add("rows with bad numbers", {"t.csv", line, Severity::Error, "bad"}, list);
    folds.Add("tools skipped", {"t.csv", 9, Severity::Note, "holder"}, list);
    list.push_back({"t.csv", 0, Severity::Warning, "alone"});
    folds.Close(list);
    EXPECT_EQ(Lines(list), (std::vector<std::string>{
                               "t.csv:1: error: bad", "t.csv:2: error: bad",
                               "t.csv:9: note: holder", "t.csv: warning: alone",
                               "t.csv:3: error: ... and 3 more rows with bad numbers like these"}));
    EXPECT_EQ(list[0].kind, "rows with bad numbers");
    EXPECT_EQ(list[3].kind, "");
    EXPECT_EQ(list[4].kind, "rows with bad numbers");
}

// The checker's findings of a file come in line order, the count line at its place.
TEST(FileFindings, InLineOrderWithTheCountInPlace) {
    FileFindings file("em.ini");
    for (int line = 10; line <= 17; ++line)
        file.AddOfKind("lines without \"=\"", line, Severity::Warning, "no =");
    file.Add(12, Severity::Error, "bad feed");
    file.Add(0, Severity::Note, "whole file");
    const std::vector<std::string> lines = Lines(file.Take());
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "em.ini: note: whole file");
    EXPECT_EQ(lines[3], "em.ini:12: warning: no =");
    EXPECT_EQ(lines[4], "em.ini:12: error: bad feed");
    EXPECT_EQ(lines[7], "em.ini:15: warning: ... and 3 more lines without \"=\" like these");
}

struct LineCase {
    const char* name;
    Finding finding;
    std::string line;
};

class FindingLine : public testing::TestWithParam<LineCase> {};

TEST_P(FindingLine, OneLineWhateverTheFileHolds) {
    EXPECT_EQ(FormatFinding(GetParam().finding), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FindingLine,
    testing::Values(LineCase{"WithLine", {"a.ini", 3, Severity::Error, "x"}, "a.ini:3: error: x"},
                    LineCase{"WholeFile", {"a.ini", 0, Severity::Note, "x"}, "a.ini: note: x"},
                    LineCase{"LineEndInMessage",
                             {"a.ini", 1, Severity::Warning, "a\nb"},
                             "a.ini:1: warning: a\\nb"},
                    LineCase{"EscapeInFileName",
                             {"\x1B[2J.ini", 0, Severity::Note, "x"},
                             "\\e[2J.ini: note: x"}),
    CaseName());

} // namespace
