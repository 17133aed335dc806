// Texts from files made safe for a terminal: one line, nothing it would act on.
#include "cli/SafeText.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

namespace {

using named_case::PrintTo;

struct EscapeCase {
    const char* name;
    std::string text, shown;
};

class Escape : public testing::TestWithParam<EscapeCase> {};

TEST_P(Escape, ForTheTerminal) {
    EXPECT_EQ(EscapeForTerminal(GetParam().text), GetParam().shown);
}

// An escape must read back one way only, hence the doubled backslash: a backslash and an n in the
// text show as \\n, a real line end as \n. Broken UTF-8 is shown byte by byte, as \xFF, but a
// valid control character by its code point: C2 9B is U+009B, which a terminal can take for ESC [.
// Literals are split where a hex digit follows, as \x9B2 would be read as one escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Escape,
    testing::Values(EscapeCase{"PlainText", "Steel C45=150,2", "Steel C45=150,2"},
                    EscapeCase{"Utf8Stays", "Stahl \xC3\xA4 \xE2\x82\xAC",
                               "Stahl \xC3\xA4 \xE2\x82\xAC"},
                    EscapeCase{"LineEnds", "a\nb\r\tc", "a\\nb\\r\\tc"},
                    EscapeCase{"TitleAndClear", "\x1B]0;t\x07\x1B[2J", "\\e]0;t\\x07\\e[2J"},
                    EscapeCase{"Delete", "a\x7F", "a\\x7F"},
                    EscapeCase{"BackslashDoubled", "C:\\tools", "C:\\\\tools"},
                    EscapeCase{"InvalidUtf8", "bad\xFF\xFE", "bad\\xFF\\xFE"},
                    EscapeCase{"CutSequence", "x\xE2\x82", "x\\xE2\\x82"},
                    EscapeCase{"C1Control",
                               "\xC2\x9B"
                               "2J",
                               "\\u009B2J"},
                    EscapeCase{"BidiOverride",
                               "abc\xE2\x80\xAE"
                               "fed",
                               "abc\\u202Efed"},
                    EscapeCase{"Nul", std::string("a\0b", 3), "a\\x00b"}),
    CaseName());

// A text within the limit comes back unchanged. In the last check 6 bytes hold 3 characters, so a
// limit of 2 keeps 4 bytes; the number in parentheses is the length before the cut.
TEST(Abbreviate, LongTextsAreCutAndSayHowLong) {
    EXPECT_EQ(Abbreviate("short", 8), "short");
    EXPECT_EQ(Abbreviate(std::string(10000, 'x'), 8), "xxxxxxxx\u2026 (10000 characters)");
    // Characters, not bytes; never a split character.
    EXPECT_EQ(Abbreviate("\xC3\xA4\xC3\xA4\xC3\xA4", 2), "\xC3\xA4\xC3\xA4\u2026 (3 characters)");
}

} // namespace
