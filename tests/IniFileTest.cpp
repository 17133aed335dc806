#include "ExampleToolFile.h"
#include "TempFolder.h"
#include "tools/TIniFile.h"
#include "tools/TStringList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct ReadCase {
    const char* name;
    std::string text;
    const char* section;
    const char* key;
    std::optional<std::string> expected; // nothing: the default comes back
};

class ReadStringTable : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadStringTable, ValueOrDefault) {
    const ReadCase& c = GetParam();
    const TIniFile ini = TIniFile::FromText(c.text);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.expected.value_or("<default>"));
}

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
                         std::string s;
                         for (int i = 0; i < 3000; ++i)
                             s += "\xC3\xA4";
                         return s;
                     }() +
                     "\n",
                 "S", "k",
                 [] {
                     std::string s;
                     for (int i = 0; i < 2047; ++i)
                         s += "\xC3\xA4";
                     return s;
                 }()}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> Listing(const TIniFile& ini, const char* section) {
    TStringList list;
    list.Add("stale");
    ini.ReadSection(section, list);
    std::vector<std::string> keys;
    for (int i = 0; i < list.Count(); ++i)
        keys.push_back(list[i]);
    return keys;
}

TEST(ReadSection, KeysInFileOrderNotSorted) {
    const TIniFile ini = TIniFile::FromText(kExampleToolFile);
    EXPECT_EQ(Listing(ini, "Materials"), (std::vector<std::string>{"Steel", "Aluminium"}));
    EXPECT_EQ(Listing(ini, "feed table"), (std::vector<std::string>{"8", "12"}));
    EXPECT_EQ(Listing(ini, "Cut Type_AE_AP"), (std::vector<std::string>{"Slot"}));
}

TEST(ReadSection, MissingOrEmptySectionEmptiesTheList) {
    const TIniFile ini = TIniFile::FromText("[Materials]\n[Other]\nk=v\n");
    EXPECT_TRUE(Listing(ini, "Materials").empty());
    EXPECT_TRUE(Listing(ini, "Feed Table").empty());
}

// 16384 characters, each name counted with one separator: the name that does not fit
// is cut, and the names after it are dropped.
TEST(ReadSection, ListingIsCutAt16384Characters) {
    std::string text = "[S]\n";
    for (int i = 0; i < 20; ++i)
        text += std::string(999, static_cast<char>('a' + i)) + "=1\n";
    const std::vector<std::string> keys = Listing(TIniFile::FromText(text), "S");
    ASSERT_EQ(keys.size(), 17u); // 16 names of 1000, then 384 left: 383 of the 17th
    EXPECT_EQ(keys[15], std::string(999, 'p'));
    EXPECT_EQ(keys[16], std::string(383, 'q'));
}

struct IntegerCase {
    const char* name;
    const char* value;
    int32_t expected;
};

class ReadIntegerTable : public testing::TestWithParam<IntegerCase> {};

TEST_P(ReadIntegerTable, WholeNumberRule) {
    const TIniFile ini =
        TIniFile::FromText(std::string("[PARAMETERS]\nMAX_RPM=") + GetParam().value + "\n");
    EXPECT_EQ(ini.ReadInteger("PARAMETERS", "MAX_RPM", 10000), GetParam().expected);
}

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
    [](const auto& info) { return std::string(info.param.name); });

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
    std::string NameIn(const std::string& path) {
        return TIniFile(path).ReadString("DATA", "Name", "<default>");
    }
    TempFolder folder_;
    const std::filesystem::path& dir_ = folder_.Path();
};

TEST_F(IniFileOnDisk, ReadsARealFile) {
    EXPECT_EQ(NameIn(Write("tool.ini", kExampleToolFile)), "Example end mill");
}

TEST_F(IniFileOnDisk, CrLfFile) {
    EXPECT_EQ(NameIn(Write("tool.ini", "[DATA]\r\nName=Face mill\r\n")), "Face mill");
}

TEST_F(IniFileOnDisk, TroubleGivesDefaults) {
    EXPECT_EQ(NameIn((dir_ / "missing.ini").string()), "<default>");
    EXPECT_EQ(NameIn(Write("empty.ini", "")), "<default>");
    fs::create_directory(dir_ / "folder.ini");
    EXPECT_EQ(NameIn((dir_ / "folder.ini").string()), "<default>");
    fs::create_symlink(dir_ / "nowhere", dir_ / "dangling.ini");
    EXPECT_EQ(NameIn((dir_ / "dangling.ini").string()), "<default>");
    ASSERT_EQ(::mkfifo((dir_ / "pipe.ini").c_str(), 0600), 0);
    EXPECT_EQ(NameIn((dir_ / "pipe.ini").string()), "<default>"); // no hang on a FIFO
    const std::string file = Write("plain.ini", kExampleToolFile);
    EXPECT_EQ(NameIn(file + "/below.ini"), "<default>");
    EXPECT_EQ(NameIn(std::string("bad\0name", 8)), "<default>");
}

TEST_F(IniFileOnDisk, UnreadableFileGivesDefaults) {
    const std::string path = Write("locked.ini", kExampleToolFile);
    fs::permissions(path, fs::perms::none);
    if (::access(path.c_str(), R_OK) == 0)
        GTEST_SKIP() << "running as root: every file is readable";
    EXPECT_EQ(NameIn(path), "<default>");
}

TEST_F(IniFileOnDisk, BinaryGarbageGivesDefaultsOrText) {
    std::string garbage;
    for (int i = 0; i < 1 << 16; ++i)
        garbage += static_cast<char>((i * 7919) & 0xFF);
    const TIniFile ini(Write("garbage.ini", garbage));
    EXPECT_EQ(ini.ReadString("DATA", "Name", "<default>"), "<default>");
    EXPECT_EQ(ini.ReadInteger("PARAMETERS", "MAX_RPM", 10000), 10000);
}

TEST_F(IniFileOnDisk, TenMegabyteLine) {
    const TIniFile ini(Write("long.ini", "[DATA]\nName=" + std::string(10 << 20, 'n') + "\n"));
    EXPECT_EQ(ini.ReadString("DATA", "Name", ""), std::string(2047, 'n'));
}

} // namespace
