// Work-material groups and their specific cutting force, and which group a tool file's
// material belongs to by its name. Feedwright ships a table (data/work-materials.ini,
// compiled in); a shop adds or corrects groups in "CNC_Materials.ini" in its tool folder.
//
// The rule, which a machinist can predict: a material's name is cut into words (runs of
// letters, digits and bytes of UTF-8 letters; a "." between digits stays inside a word,
// so "1.4301" is one word). A group's name matches whole words in a row, letter case
// ignored in Latin, Greek and Cyrillic (files/LetterCase.h: "STÄHLE" matches "Stähl*"),
// and its last word only the start of a word when it ends in "*". The shop's
// groups are tried first, then the shipped ones, each in file order; the first match wins.
//
//   const WorkMaterials table = WorkMaterials::Shipped();
//   table.Match("Steel C45 / 1.0503")->name == "Mild steel"
//   table.Match("Aluminium 6082")->name == "Wrought aluminium"      ("Alu*")
//   table.Match("Stainless 1.4301")->name == "Austenitic stainless steel"
//   table.Match("Plywood") == nullptr
#pragma once

#include "files/TIniFile.h"

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace work_materials {

inline constexpr std::string_view kShopFileName = "CNC_Materials.ini";
inline constexpr std::string_view kKc11Key = "KC11";
inline constexpr std::string_view kMcKey = "MC";
inline constexpr std::string_view kNamesKey = "NAMES";
// Most groups and names read from one table, far above a shop's: a table past them is
// cut there, and the checker says where. A name list is read whole, however long its line.
inline constexpr size_t kMaxGroups = 1000;
inline constexpr size_t kMaxNames = 10000;

} // namespace work_materials

struct WorkMaterialGroup {
    std::string name;                            // the section: "Wrought aluminium"
    long double kc11 = 0;                        // N/mm² at a chip of 1 mm
    long double mc = 0;                          // chip-thickness exponent
    std::vector<std::vector<std::string>> names; // each a run of words, letter case folded;
                                                 // "*" kept at the end
    std::string file; // where it was read: "CNC_Materials.ini", or "" when shipped
    int line = 0;     // of its section in that file
};

// A group of the shop's file that cannot be used, and why ("KC11 \"abc\" is not a
// number above 0"), for the checker.
struct WorkMaterialProblem {
    int line = 0;
    std::string message;
};

class WorkMaterials {
  public:
    // The table Feedwright ships.
    static WorkMaterials Shipped();
    // The shipped table with the groups of the shop's file in `directory` in front (a
    // shop group replaces a shipped group of the same name). No such file: Shipped().
    static WorkMaterials ForFolder(const std::string& directory);

    // Adds the groups of `ini`, read from `file`, in front of those held. Groups whose
    // KC11 or MC is no number above 0 (MC may be 0) are left out and told in `problems`,
    // and so is where a table past kMaxGroups or kMaxNames is cut.
    void AddShopTable(const TIniFile& ini, const std::string& file,
                      std::vector<WorkMaterialProblem>* problems = nullptr);

    // The group of the material named `material`, or null; in time linear in its words
    // times the words of the longest name. The answers are kept (a library names its
    // materials again in file after file), up to kRemembered of them and a megabyte of
    // names, under a lock: threads may ask one table at once.
    const WorkMaterialGroup* Match(std::string_view material) const;
    static constexpr size_t kRemembered = 4096;

    const std::vector<WorkMaterialGroup>& Groups() const { return groups_; }
    // Where the shop's table was cut past kMaxGroups or kMaxNames (line 0: it was not): a
    // material in no group may be named in the part not read.
    struct Cut {
        std::string file;
        int line = 0;
    };
    const Cut& ShopTableCut() const { return cut_; }

  private:
    const WorkMaterialGroup* Find(std::string_view material) const;
    void Index();

    std::vector<WorkMaterialGroup> groups_;
    Cut cut_;
    // The groups' names as a tree of their folded words, so that a material's name is
    // matched in one walk from each of its words, however many names there are: a node
    // is a run of words; `exact` the first group with a name that is that run, and
    // `prefixes` the names that run then ends with a word's start ("Alu*", "EN AW*"), as
    // a tree of their letters. Groups are told by their index: the first wins.
    static constexpr size_t kNoGroup = static_cast<size_t>(-1);
    struct PrefixNode {
        std::unordered_map<char, size_t> next;
        size_t group = kNoGroup;
    };
    struct NameNode {
        std::unordered_map<std::string, size_t> next;
        size_t exact = kNoGroup;
        std::vector<PrefixNode> prefixes; // empty, or a root and its letters
    };
    std::vector<NameNode> names_;
    // Answers kept, by the name asked, within kRememberedBytes of names.
    static constexpr size_t kRememberedBytes = size_t{1} << 20;
    mutable std::unordered_map<std::string, const WorkMaterialGroup*> remembered_;
    mutable size_t rememberedBytes_ = 0;
    std::unique_ptr<std::mutex> rememberedLock_ = std::make_unique<std::mutex>();
};

// The shop's table in `directory` ("CNC_Materials.ini" in any letter case), present or not.
std::string FindWorkMaterialsFile(const std::string& directory);
