/*
 * Checks how INI text is decoded, split into sections and keys, and turned into strings, lists of
 * names and whole numbers. The parameterised tests take rows of input text and expected result, so
 * a new rule is usually a new row and not a new test body. Lookups through TIniFile pass a default
 * that differs from the value a good read would give, or compare with it on purpose, which is how
 * failure shows. The fixture near the middle repeats the reads against real files, odd file kinds
 * and the size limit. The last tests go to IniDocument directly, for line numbers and for the cost
 * of a lookup.
 */
#include "ExampleToolFile.h"
#include "TempFolder.h"
#include "files/IniDocument.h"
#include "files/TIniFile.h"
#include "files/TStringList.h"
#include "files/TextEncoding.h"

#include "NamedCase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using named_case::PrintTo;

namespace fs = std::filesystem;

// A file as Windows editors save "Unicode" text: UTF-16 with its byte-order mark.
std::string Utf16File(std::u16string_view text, bool bigEndian) {
    // Neither mark contains a NUL, so assigning it from a C string keeps both bytes; the zero
    // bytes of the text are appended one by one below.
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        // Works on UTF-16 units, not characters: U+20AC becomes 20 AC in big-endian order, and
        // U+1F527 arrives as the two surrogates D83D DD27 and is written as D8 3D DD 27.
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// The text is a std::string and not a C string because some rows hold a NUL. An empty expected
// string and no expected value are different results: the key was found with nothing in it, or was
// not found.
struct ReadCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected; // nothing: the default comes back
};

class ReadStringTable : public testing::TestWithParam<ReadCase> {};

// Each text read from memory and from a file, whose bytes the reader takes over rather
// than copying: both give the same.
TEST_P(ReadStringTable, ValueOrDefault) {
    const ReadCase& c = GetParam();
    // Declared before the loop so that the folder outlives both readers in the list.
    const TempFolder folder;
    for (const TIniFile& ini :
         {TIniFile::FromText(c.text), TIniFile(folder.Write("tool.ini", c.text))})
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected.value_or("<default>"))
            << (ini.FileName().empty() ? "from memory" : "from a file");
}

// The UTF-8 check takes plain ASCII eight bytes at a time: a byte beyond ASCII is judged
// at every place of a word and across a word's end.
TEST(IsValidUtf8, AtEveryPlaceOfAWord) {
    // Twenty positions cover two whole words and part of a third. With at = 5 the four-byte
    // character fills places 5 to 8 and so straddles the first word's end; with at = 7 the lone
    // lead byte is the last byte of a word.
    for (size_t at = 0; at < 20; ++at) {
        const std::string before(at, 'a'), after(20, 'b');
        EXPECT_TRUE(IsValidUtf8(before + "\xC3\xA4" + after)) << at;
        EXPECT_TRUE(IsValidUtf8(before + "\xF0\x9F\x94\xA7" + after)) << at;
        // E4 announces a three-byte character, but a plain 'b' follows where a continuation byte
        // must stand.
        EXPECT_FALSE(IsValidUtf8(before + "\xE4" + after)) << at;
        EXPECT_FALSE(IsValidUtf8(before + "\xC3")) << at;                 // cut short at the end
        EXPECT_FALSE(IsValidUtf8(before + "\xED\xA0\x80" + after)) << at; // a surrogate
    }
}

// Rows whose text holds a NUL need an explicit length: the 18 in NulEndsLine keeps everything up
// to "junk" and leaves out the final line end. OnlyOnePairStripped turns ""x"" into "x", with one
// pair of quotes still there. ByteOrderMarkThenWindows1252 shows that a UTF-8 mark does not settle
// the encoding: bytes that are not valid UTF-8 are still decoded as Windows-1252.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadStringTable,
    testing::Values(
        ReadCase{"ToolName", kExampleToolFile, "DATA", "Name", "Example end mill"},
        ReadCase{"SectionCaseIgnored", kExampleToolFile, "Data", "cutting_edges", "3"},
        ReadCase{"HeaderInLowerCase", "[data]\nName=X\n", "DATA", "Name", "X"},
        ReadCase{"KeyCaseIgnored", kExampleToolFile, "materials", "STEEL", "90,2"},
        ReadCase{"BlanksTrimmed", "[Materials]\n  Steel \t=  90 , 2  \n", "Materials", "Steel",
                 "90 , 2"},
        ReadCase{"DoubleQuotesStripped", "[S]\nk=\"a b\"\n", "S", "k", "a b"},
        ReadCase{"SingleQuotesStripped", "[S]\nk='a'\n", "S", "k", "a"},
        ReadCase{"OnlyOnePairStripped", "[S]\nk=\"\"x\"\"\n", "S", "k", "\"x\""},
        ReadCase{"MismatchedQuotesKept", "[S]\nk=\"a'\n", "S", "k", "\"a'"},
        ReadCase{"LoneQuoteKept", "[S]\nk=\"\n", "S", "k", "\""},
        ReadCase{"EmptyValueIsNotDefault", "[DATA]\nName=\n", "DATA", "Name", ""},
        ReadCase{"BlankValueIsEmpty", "[DATA]\nName=   \n", "DATA", "Name", ""},
        ReadCase{"EqualsInValue", "[S]\nk=a=b\n", "S", "k", "a=b"},
        ReadCase{"MissingSection", kExampleToolFile, "Nope", "Name", std::nullopt},
        ReadCase{"MissingKey", kExampleToolFile, "DATA", "Nope", std::nullopt},
        ReadCase{"EmptyKeyGivesDefault", "[S]\n=x\n", "S", "", std::nullopt},
        ReadCase{"EmptyText", "", "DATA", "Name", std::nullopt},
        ReadCase{"KeyBeforeAnySection", "Name=X\n[DATA]\n", "DATA", "Name", std::nullopt},
        ReadCase{"CrLfLineEnds", "[DATA]\r\nName=X\r\n", "DATA", "Name", "X"},
        ReadCase{"CrLineEnds", "[DATA]\rName=X\r", "DATA", "Name", "X"},
        ReadCase{"NoFinalLineEnd", "[DATA]\nName=X", "DATA", "Name", "X"},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[DATA]\nName=X\n", "DATA", "Name", "X"},
        ReadCase{"ByteOrderMarkThenWindows1252", "\xEF\xBB\xBF[DATA]\nName=Fr\xE4ser\n", "DATA",
                 "Name", "Fr\xC3\xA4ser"},
        ReadCase{"Utf16LittleEndian", Utf16File(u"[DATA]\r\nName=\u00E4", false), "DATA", "Name",
                 "\xC3\xA4"},
        ReadCase{"Utf16BigEndian", Utf16File(u"[DATA]\nName=\u20AC \U0001F527", true), "DATA",
                 "Name", "\xE2\x82\xAC \xF0\x9F\x94\xA7"},
        ReadCase{"CommentSkipped", "[DATA]\n; Name=Y\nName=X\n", "DATA", "Name", "X"},
        ReadCase{"FirstKeyWins", "[DATA]\nName=X\nName=Y\n", "DATA", "Name", "X"},
        ReadCase{"FirstSectionWins", "[DATA]\nName=X\n[DATA]\nName=Y\n", "DATA", "Name", "X"},
        ReadCase{"NulEndsLine", std::string("[DATA]\nName=X\0junk\n", 18), "DATA", "Name", "X"},
        ReadCase{"UnclosedHeader", "[DATA\nName=X\n", "DATA", "Name", "X"},
        ReadCase{"Utf8Kept", "[DATA]\nName=Fr\xC3\xA4ser\n", "DATA", "Name", "Fr\xC3\xA4ser"},
        ReadCase{"Windows1252Decoded", "[DATA]\nName=Fr\xE4ser \x80\n", "DATA", "Name",
                 "Fr\xC3\xA4ser \xE2\x82\xAC"},
        ReadCase{"LongValueCut", "[S]\nk=" + std::string(3000, 'v') + "\n", "S", "k",
                 std::string(2047, 'v')},
        ReadCase{"LongValueCutByCharacters",
                 "[S]\nk=" +
                     [] {
                         // 3000 characters of two bytes each, 6000 bytes in all, so a cut by bytes
                         // and a cut by characters give different results.
                         std::string s;
                         for (int i = 0; i < 3000; ++i)
                             s += "\xC3\xA4";
                         return s;
                     }() +
                     "\n",
                 "S", "k",
                 [] {
                     // 2047 characters are 4094 bytes here: the limit on a value counts
                     // characters.
                     std::string s;
                     for (int i = 0; i < 2047; ++i)
                         s += "\xC3\xA4";
                     return s;
                 }()}),
    CaseName());

// Returns what ReadSection puts in the list, as a vector that compares easily. The "stale" entry
// put in first would turn up in the result if ReadSection added to the list without emptying it.
std::vector<std::string> Listing(const TIniFile& ini, const char* section) {
    TStringList list;
    list.Add("stale");
    ini.ReadSection(section, list);
    std::vector<std::string> keys;
    for (int i = 0; i < list.Count(); ++i)
        keys.push_back(list[i]);
    return keys;
}

// Each expectation fails if the names come back sorted: Aluminium would precede Steel, and as text
// "12" would precede "8". The section is asked for in lower case once, and once by a name with a
// blank in it.
TEST(ReadSection, KeysInFileOrderNotSorted) {
    const TIniFile ini = TIniFile::FromText(kExampleToolFile);
    EXPECT_EQ(Listing(ini, "Materials"), (std::vector<std::string>{"Steel", "Aluminium"}));
    EXPECT_EQ(Listing(ini, "feed table"), (std::vector<std::string>{"8", "12"}));
    EXPECT_EQ(Listing(ini, "Cut Type_AE_AP"), (std::vector<std::string>{"Slot"}));
}

// A header without keys and a header that does not exist give the same result, so a caller cannot
// tell them apart from the listing.
TEST(ReadSection, MissingOrEmptySectionEmptiesTheList) {
    const TIniFile ini = TIniFile::FromText("[Materials]\n[Other]\nk=v\n");
    EXPECT_TRUE(Listing(ini, "Materials").empty());
    EXPECT_TRUE(Listing(ini, "Feed Table").empty());
}

// 16384 characters, each name counted with one separator: the name that does not fit
// is cut, and the names after it are dropped.
struct ListingCase {
    const char* name;
    std::vector<std::string> keys;     // the section's key names, in file order
    std::vector<std::string> expected; // the listing
};

class ListingLimit : public testing::TestWithParam<ListingCase> {};

// Each name gets the value 1 only to make a key line of it; the values take no part in the limit.
TEST_P(ListingLimit, CutAt16384Characters) {
    std::string text = "[S]\n";
    for (const std::string& key : GetParam().keys)
        text += key + "=1\n";
    EXPECT_EQ(Listing(TIniFile::FromText(text), "S"), GetParam().expected);
}

// Names(3, 2) gives "aa", "bb", "cc". Each name has its own letter, so a wrong cut or order shows;
// a count above 26 would run past 'z'.
std::vector<std::string> Names(int count, size_t length) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(std::string(length, static_cast<char>('a' + i)));
    return names;
}

// Takes the first list by value, so the caller's list is left as it was.
std::vector<std::string> Plus(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// RoomForOneCharacter: 16381 plus its separator is 16382, which leaves 2 places, one for 'b' and
// one for the separator. NeverSplitsACharacter has the same room, but its first character takes
// two bytes, so the name is dropped. This limit therefore counts bytes, unlike the one on values,
// which counts characters.
INSTANTIATE_TEST_SUITE_P(
    Rules, ListingLimit,
    testing::Values(
        // 16 names of 1000, then 384 left: 383 of the 17th.
        ListingCase{"NameCutToTheRoomLeft", Names(20, 999),
                    Plus(Names(16, 999), {std::string(383, 'q')})},
        // The room is used up exactly: nothing more, however short or long.
        ListingCase{"FullThenShortName", {std::string(16383, 'a'), "c"}, {std::string(16383, 'a')}},
        ListingCase{"FullThenHugeName", Plus(Names(16, 1023), {std::string(100000, 'z')}),
                    Names(16, 1023)},
        // One place left is the separator's: the next name is dropped, not listed empty.
        ListingCase{
            "RoomForTheSeparatorOnly", {std::string(16382, 'a'), "bc"}, {std::string(16382, 'a')}},
        ListingCase{
            "RoomForOneCharacter", {std::string(16381, 'a'), "bc"}, {std::string(16381, 'a'), "b"}},
        // A character of two bytes is never split.
        ListingCase{"NeverSplitsACharacter",
                    {std::string(16381, 'a'), "\xC3\xA4x"},
                    {std::string(16381, 'a')}}),
    CaseName());

struct IntegerCase {
    const char* name;
    const char* value;
    // 10000 stands for the default that the test passes in, so a row whose text is itself 10000
    // would prove nothing.
    int32_t expected;
};

class ReadIntegerTable : public testing::TestWithParam<IntegerCase> {};

TEST_P(ReadIntegerTable, WholeNumberRule) {
    const TIniFile ini =
        TIniFile::FromText(std::string("[PARAMETERS]\nMAX_RPM=") + GetParam().value + "\n");
    EXPECT_EQ(ini.ReadInteger("PARAMETERS", "MAX_RPM", 10000), GetParam().expected);
}

// Both hexadecimal forms come to 4096 + 3840 + 64 = 8000. HexPattern is taken as the 32 bits of a
// signed number, so eight F digits give -1, while a decimal number outside the 32-bit range gives
// the default.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadIntegerTable,
    testing::Values(IntegerCase{"Decimal", "8000", 8000}, IntegerCase{"ZeroXHex", "0x1F40", 8000},
                    IntegerCase{"DollarHex", "$1F40", 8000}, IntegerCase{"Negative", "-5", -5},
                    IntegerCase{"Quoted", "\"8000\"", 8000},
                    IntegerCase{"FractionGivesDefault", "8000.5", 10000},
                    IntegerCase{"LettersGiveDefault", "abc", 10000},
                    IntegerCase{"EmptyGivesDefault", "", 10000},
                    IntegerCase{"OutOfRangeGivesDefault", "99999999999", 10000},
                    IntegerCase{"HexPattern", "0xFFFFFFFF", -1}),
    CaseName());

// A key missing from a section that exists gives the caller's default, whatever its neighbours
// hold.
TEST(ReadInteger, MachineFileWithoutFeedLimit) {
    const TIniFile ini = TIniFile::FromText("[PARAMETERS]\nMAX_RPM=8000\nMIN_RPM=500\n");
    EXPECT_EQ(ini.ReadInteger("PARAMETERS", "MAX_RPM", 10000), 8000);
    EXPECT_EQ(ini.ReadInteger("PARAMETERS", "MIN_RPM", 0), 500);
    EXPECT_EQ(ini.ReadInteger("PARAMETERS", "MAX_FEED", 10000), 10000);
}

// Real files in a fresh folder per test.
class IniFileOnDisk : public testing::Test {
  protected:
    std::string Write(const char* name, const std::string& bytes) {
        return folder_.Write(name, bytes);
    }
    // Opens the file anew on each call, so a test can change the folder between two reads.
    std::string NameIn(const std::string& path) {
        return TIniFile(path).ReadString("DATA", "Name", "<default>");
    }
    TempFolder folder_;
    // Bound to the path held by folder_, so it must stay declared after it: members are
    // initialised in order of declaration.
    const std::filesystem::path& dir_ = folder_.Path();
};

TEST_F(IniFileOnDisk, ReadsARealFile) {
    EXPECT_EQ(NameIn(Write("tool.ini", kExampleToolFile)), "Example end mill");
}

TEST_F(IniFileOnDisk, CrLfFile) {
    EXPECT_EQ(NameIn(Write("tool.ini", "[DATA]\r\nName=Face mill\r\n")), "Face mill");
}

// No kind of failed open or read reaches the caller as an exception or an error; each one looks
// like a file without the key.
TEST_F(IniFileOnDisk, TroubleGivesDefaults) {
    EXPECT_EQ(NameIn((dir_ / "missing.ini").string()), "<default>");
    EXPECT_EQ(NameIn(Write("empty.ini", "")), "<default>");
    fs::create_directory(dir_ / "folder.ini");
    EXPECT_EQ(NameIn((dir_ / "folder.ini").string()), "<default>");
    fs::create_symlink(dir_ / "nowhere", dir_ / "dangling.ini");
    EXPECT_EQ(NameIn((dir_ / "dangling.ini").string()), "<default>");
    // Asserted, because without the pipe the next check would only repeat the missing-file case.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.ini").c_str(), 0600), 0);
    EXPECT_EQ(NameIn((dir_ / "pipe.ini").string()), "<default>"); // no hang on a FIFO
    // The path goes through a regular file as if it were a folder.
    const std::string file = Write("plain.ini", kExampleToolFile);
    EXPECT_EQ(NameIn(file + "/below.ini"), "<default>");
    // The length of 8 keeps the NUL inside the name; without it the string would end at "bad".
    EXPECT_EQ(NameIn(std::string("bad\0name", 8)), "<default>");
}

// Root reads every file, so as root the read runs in a child process that has dropped
// to an unprivileged user first.
TEST_F(IniFileOnDisk, UnreadableFileGivesDefaults) {
    const std::string path = Write("locked.ini", kExampleToolFile);
    fs::permissions(path, fs::perms::none);
    if (::geteuid() != 0) {
        EXPECT_EQ(NameIn(path), "<default>");
        return;
    }
    // The child reports through its exit code: 0 for the default, 1 for a file that was read, 2
    // when the user could not be changed, 3 when the file is still readable. A gtest expectation
    // failing in the child would not reach the parent.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        // The group goes first: once the user is no longer root, changing the group is refused.
        // _exit ends the child without running destructors or gtest's own ending, so the child
        // does not remove the parent's folder.
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        if (::access(path.c_str(), R_OK) == 0) ::_exit(3);
        ::_exit(NameIn(path) == "<default>" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Checked before the final expectation, so that an environment that forbids the change of user
    // skips the test and does not fail it.
    if (WEXITSTATUS(status) == 2) GTEST_SKIP() << "cannot drop root privileges here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the locked file was read; 3: still readable";
}

TEST_F(IniFileOnDisk, BinaryGarbageGivesDefaultsOrText) {
    std::string garbage;
    // 7919 is odd, so every run of 256 steps produces each byte value once, including NUL, line
    // ends, brackets and equals signs. The sequence is the same on each run, and the largest
    // product, about 519 million, fits an int.
    for (int i = 0; i < 1 << 16; ++i)
        garbage += static_cast<char>((i * 7919) & 0xFF);
    const TIniFile ini(Write("garbage.ini", garbage));
    EXPECT_EQ(ini.ReadString("DATA", "Name", "<default>"), "<default>");
    EXPECT_EQ(ini.ReadInteger("PARAMETERS", "MAX_RPM", 10000), 10000);
}

// A line of almost the largest file read, and a file one byte beyond it.
TEST_F(IniFileOnDisk, LargestFileAndBeyond) {
    // The head is 12 bytes, so 12 + (limit - 13) + 1 for the line end is exactly the limit.
    const std::string head = "[DATA]\nName=";
    std::string bytes = head + std::string(TIniFile::kMaxFileSize - head.size() - 1, 'n') + "\n";
    ASSERT_EQ(static_cast<int64_t>(bytes.size()), TIniFile::kMaxFileSize);
    EXPECT_EQ(NameIn(Write("largest.ini", bytes)), std::string(2047, 'n'));
    // The extra byte follows the last line end and leaves the Name line whole, so the default
    // shows that the file is refused as a whole and not cut to size.
    bytes += 'n'; // the last line grows by one character
    EXPECT_EQ(NameIn(Write("beyond.ini", bytes)), "<default>");
}

} // namespace

namespace {

// Line numbers, as the tool-file checker reports them: CRLF, LF and CR each end a line.
struct LineCase {
    const char* name;
    std::string text;
    // Counted from 1. Blank and comment lines have no entry of their own but move the numbers
    // after them.
    std::vector<int> lines; // of every header and key line, in file order
};

class DocumentLines : public testing::TestWithParam<LineCase> {};

TEST_P(DocumentLines, CountedAsEditorsCountThem) {
    const IniDocument doc(GetParam().text);
    std::vector<int> lines;
    for (const IniDocument::Section& s : doc.Sections()) {
        lines.push_back(doc.LineOf(s.name));
        for (const IniDocument::Entry& e : s.entries)
            lines.push_back(doc.LineOf(e.key));
    }
    EXPECT_EQ(lines, GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DocumentLines,
    testing::Values(
        LineCase{"Lf", "; c\n[A]\n\nk=1\nk=2\n", {2, 4, 5}},
        LineCase{"CrLf", "[A]\r\n\r\nk=1\r\n[B]\r\nj=2", {1, 3, 4, 5}},
        LineCase{"Cr", "[A]\r\rk=1\r", {1, 3}},
        LineCase{"ByteOrderMark", "\xEF\xBB\xBF[A]\nk=1\n", {1, 2}},
        LineCase{"NulDoesNotEndALine", std::string("[A]\nk=1\0j=2\nl=3\n", 16), {1, 2, 2, 3}}),
    CaseName());

} // namespace

// Every lookup of a file of many keys is logarithmic: looking up each of 4,096 keys
// once compares names about 4,096 x 13 times, not 4,096 x 2,048.
TEST(IniDocumentLookup, LogarithmicInTheNumberOfNames) {
    // The header takes four characters, which is what substr(4) removes further down to put these
    // keys behind others in one section.
    std::string text = "[S]\n";
    for (int i = 0; i < 4096; ++i)
        text += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    const IniDocument doc(text);
    for (int i = 0; i < 4096; ++i)
        ASSERT_EQ(doc.Find("s", "KEY" + std::to_string(i)), std::to_string(i));
    // The bound is 65,536 comparisons: about 13 are expected for each lookup, which leaves some
    // slack, while a linear search would need over eight million.
    EXPECT_LT(doc.Comparisons(), 4096u * 16u);
    // The first of two names that differ in letter case only is the one read.
    EXPECT_EQ(IniDocument("[S]\n" + std::string(100, ';') + "\nA=1\na=2\n" + text.substr(4))
                  .Find("S", "a"),
              "1");
}
