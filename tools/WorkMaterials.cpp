/*
 * Turns INI tables of work materials into groups and finds the group that fits a material's name.
 * ReadTable checks the sections and cuts their names into folded words; AddShopTable puts the
 * result ahead of the groups held, and Index builds a search tree in which a lower group index
 * means higher priority. Match looks among the remembered answers first and falls back on Find,
 * which walks that tree. Answers point into groups_, so changing the groups ends them and calls
 * for Index before the next Match. The lock covers the remembered answers in Match, not the table
 * itself: no thread may match while groups are being added.
 */
#include "tools/WorkMaterials.h"

#include "files/AsciiCase.h"
#include "files/LetterCase.h"
#include "files/TextEncoding.h"
#include "numeric/FigureText.h"
#include "numeric/NumberText.h"
#include "tools/ToolFile.h"
#include "tools/ToolFolder.h"

#include <algorithm>

namespace {

// The table shipped with Feedwright, compiled in from data/work-materials.ini.
constexpr std::string_view kShippedTable =
#include "WorkMaterialsText.inc"
    ;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The cast matters where char is signed: a UTF-8 byte would be negative there and fail the test
// against 0x80, splitting "Stähl" at its "ä".
bool IsWordByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || byte >= 0x80;
}

// Cuts `text` into words; with `pattern`, a "*" right after a word stays on it.
std::vector<std::string> Words(std::string_view text, bool pattern) {
    std::vector<std::string> words;
    std::string word;
    const auto end = [&] {
        if (!word.empty()) words.push_back(std::move(word));
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A point stays only between two digits: "1.4301" is one word, while the point in "No. 5"
        // or at the end of "1.4301." ends the word and is dropped.
        const bool innerPoint = c == '.' && !word.empty() && IsDigit(word.back()) &&
                                i + 1 < text.size() && IsDigit(text[i + 1]);
        if (IsWordByte(c) || innerPoint || (pattern && c == '*' && !word.empty()))
            word += c;
        else
            end();
    }
    // The last word has no separator after it to close it.
    end();
    return words;
}

// The words of `text` with their letter case folded (files/LetterCase.h): how names and
// patterns are kept and compared.
std::vector<std::string> FoldedWords(std::string_view text, bool pattern) {
    std::vector<std::string> words = Words(text, pattern);
    for (std::string& word : words)
        word = FoldedLetters(word);
    return words;
}

// The value of `key` in `section` as the file has it, whole (a name list is longer than
// a profile read returns), quotes around it taken off; "" where the key is missing.
std::string_view WholeValue(const IniDocument& doc, const IniDocument::Section& section,
                            std::string_view key) {
    const IniDocument::Entry* entry = doc.FindEntry(section, key);
    return entry ? IniDocument::WholeValueOf(*entry) : std::string_view();
}

// The groups of `ini`; `cutLine` the line where a table past the limits is cut, or 0.
std::vector<WorkMaterialGroup> ReadTable(const TIniFile& ini, const std::string& file,
                                         std::vector<WorkMaterialProblem>* problems, int& cutLine) {
    using namespace work_materials;
    std::vector<WorkMaterialGroup> groups;
    size_t names = 0;
    bool namesCut = false;
    const IniDocument& doc = ini.Document();
    const auto lineOf = [&](std::string_view part) { return file.empty() ? 0 : doc.LineOf(part); };
    for (const IniDocument::Section& section : doc.Sections()) {
        const int line = lineOf(section.name);
        const auto refuse = [&](const std::string& why) {
            if (problems) problems->push_back({line, "[" + std::string(section.name) + "] " + why});
        };
        // Counts the groups kept, so sections refused further down do not use up the limit.
        if (groups.size() == kMaxGroups) {
            cutLine = line;
            refuse("is past the " + std::to_string(kMaxGroups) +
                   " groups a table holds: it and the groups after it are not read");
            break;
        }
        WorkMaterialGroup group;
        group.name = std::string(section.name);
        group.file = file;
        group.line = line;
        // The shortened text is both what is parsed and what the message quotes, so the two cannot
        // differ.
        const std::string kc(Utf8Prefix(WholeValue(doc, section, kKc11Key), 64));
        const std::string mc(Utf8Prefix(WholeValue(doc, section, kMcKey), 64));
        // Written as "not above 0" rather than "0 or below" so that a NaN would be refused too.
        if (!ReadEitherMark(kc, group.kc11) || !(group.kc11 > 0)) {
            refuse(std::string(kKc11Key) + " \"" + kc +
                   "\" is not a number above 0: the group is not used");
            continue;
        }
        if (!ReadEitherMark(mc, group.mc) || group.mc < 0 || group.mc >= 1) {
            refuse(std::string(kMcKey) + " \"" + mc +
                   "\" is not a number from 0 to below 1: the group is not used");
            continue;
        }
        // Names hold blanks ("cast iron"): split at commas only. The list is read whole.
        const std::string_view list = WholeValue(doc, section, kNamesKey);
        // With "Alu*, EN AW*" the comma at 4 ends the first piece, the second runs from 5 to the
        // end at 12, and begin becomes 13, which stops the loop. An empty list takes one pass and
        // adds nothing, so its group is kept without names.
        for (size_t begin = 0; begin <= list.size();) {
            size_t end = list.find(',', begin);
            if (end == std::string_view::npos) end = list.size();
            std::vector<std::string> words = FoldedWords(list.substr(begin, end - begin), true);
            begin = end + 1;
            // Index takes the last letter of a name's last word, so a name without words must not
            // get into a group.
            if (words.empty()) continue;
            if (names == kMaxNames) {
                if (!namesCut) {
                    cutLine = line;
                    refuse(std::string(kNamesKey) + ": past the " + std::to_string(kMaxNames) +
                           " names a table holds, \"" +
                           std::string(Utf8Prefix(words.front(), 100)) +
                           (words.size() > 1 ? " ..." : "") +
                           "\" and the names after it are not read");
                }
                // The break leaves only this list: the group is kept with the names read so far,
                // and later sections still give their KC11 and MC. The flag keeps them from
                // reporting the cut again.
                namesCut = true;
                break;
            }
            group.names.push_back(std::move(words));
            ++names;
        }
        groups.push_back(std::move(group));
    }
    return groups;
}

} // namespace

WorkMaterials WorkMaterials::Shipped() {
    WorkMaterials table;
    int cutLine = 0;
    table.groups_ = ReadTable(TIniFile::FromText(kShippedTable), "", nullptr, cutLine);
    // Find starts at names_[0], which does not exist until Index has run.
    table.Index();
    return table;
}

WorkMaterials WorkMaterials::ForFolder(const std::string& directory) {
    WorkMaterials table = Shipped();
    const std::string path = FindWorkMaterialsFile(directory);
    std::string bytes;
    // Where the path has no "/", rfind gives npos and adding 1 wraps to 0, so the whole path is
    // the file name. No problem list is passed here, so refused groups are left out silently.
    if (ReadProfileFile(path, bytes) == FileRead::Read)
        table.AddShopTable(TIniFile::FromText(bytes), path.substr(path.rfind('/') + 1));
    return table;
}

void WorkMaterials::AddShopTable(const TIniFile& ini, const std::string& file,
                                 std::vector<WorkMaterialProblem>* problems) {
    int cutLine = 0;
    std::vector<WorkMaterialGroup> shop = ReadTable(ini, file, problems, cutLine);
    if (cutLine > 0) cut_ = {file, cutLine};
    // A replaced group goes with its names, so the shop's group has to list all it should match.
    // Two shop groups of one name both stay, the earlier one ahead.
    std::erase_if(groups_, [&](const WorkMaterialGroup& held) {
        return std::any_of(shop.begin(), shop.end(), [&](const WorkMaterialGroup& g) {
            return EqualIgnoringCase(g.name, held.name);
        });
    });
    // Has to come after the erasing, which would otherwise remove the shop's own groups by their
    // names.
    groups_.insert(groups_.begin(), std::make_move_iterator(shop.begin()),
                   std::make_move_iterator(shop.end()));
    Index();
}

const WorkMaterialGroup* WorkMaterials::Match(std::string_view material) const {
    {
        const std::lock_guard<std::mutex> lock(*rememberedLock_);
        // A remembered null is an answer as well: a material known to be in no group is not
        // searched for again.
        if (const auto it = remembered_.find(std::string(material)); it != remembered_.end())
            return it->second;
    }
    const WorkMaterialGroup* group = Find(material);
    // The search ran without the lock, so another thread may have stored the same name meanwhile;
    // emplace then adds nothing and its bytes are not counted twice. Once a limit is reached
    // nothing is evicted, and names that are not kept are searched for each time.
    const std::lock_guard<std::mutex> lock(*rememberedLock_);
    if (remembered_.size() < kRemembered &&
        rememberedBytes_ + material.size() <= kRememberedBytes &&
        remembered_.emplace(material, group).second)
        rememberedBytes_ += material.size();
    return group;
}

const WorkMaterialGroup* WorkMaterials::Find(std::string_view material) const {
    // From each word of the name, one walk down the tree of names: a name that starts
    // there is a run of nodes, or a run and a word's start. The earliest group wins.
    const std::vector<std::string> words = FoldedWords(material, false);
    // kNoGroup is the largest size_t, so std::min takes any real group over it without a special
    // case.
    size_t best = kNoGroup;
    const auto prefixGroup = [&](const std::vector<PrefixNode>& tree, const std::string& word) {
        size_t found = kNoGroup, at = 0;
        for (const char c : word) {
            const auto next = tree[at].next.find(c);
            if (next == tree[at].next.end()) break;
            at = next->second;
            // The minimum is taken at each letter, so with both "Alu*" and "Alumin*" the earlier
            // group wins for "Aluminium", not the longer start. A letter with no branch ends the
            // walk but keeps what was found.
            found = std::min(found, tree[at].group);
        }
        return found;
    };
    // Group 0 cannot be beaten, so the search stops there.
    for (size_t start = 0; start < words.size() && best != 0; ++start) {
        size_t node = 0;
        for (size_t i = start; i < words.size(); ++i) {
            const NameNode& here = names_[node];
            // Looked up before stepping on, since the word may have no node of its own: for "EN
            // AW*" the starts hang on the node "EN", and the step to "AW" may fail.
            if (!here.prefixes.empty()) best = std::min(best, prefixGroup(here.prefixes, words[i]));
            const auto next = here.next.find(words[i]);
            if (next == here.next.end()) break;
            node = next->second;
            best = std::min(best, names_[node].exact);
        }
    }
    return best == kNoGroup ? nullptr : &groups_[best];
}

void WorkMaterials::Index() {
    names_.assign(1, NameNode{});
    remembered_.clear(); // the answers pointed into the groups as they were
    rememberedBytes_ = 0;
    for (size_t g = 0; g < groups_.size(); ++g)
        for (const std::vector<std::string>& name : groups_[g].names) {
            // Every word but a last that ends in "*" is a node of the tree.
            const bool prefix = name.back().back() == '*';
            size_t node = 0;
            // The last word is left out when it ends in "*": "EN AW*" makes the node "EN", while
            // "Alu*" makes none and hangs on the root.
            for (size_t i = 0; i + (prefix ? 1 : 0) < name.size(); ++i) {
                // The size before adding is the index the new node will get. Links are indexes, so
                // they stay right when the vector grows and moves its nodes.
                const auto [it, added] = names_[node].next.emplace(name[i], names_.size());
                if (added) names_.emplace_back();
                node = it->second;
            }
            if (!prefix) {
                // Where two groups share a name, the earlier one keeps it.
                names_[node].exact = std::min(names_[node].exact, g);
                continue;
            }
            std::vector<PrefixNode>& tree = names_[node].prefixes;
            if (tree.empty()) tree.emplace_back();
            size_t at = 0;
            const std::string& start = name.back();
            for (size_t c = 0; c + 1 < start.size(); ++c) { // the letters before the "*"
                const auto [it, added] = tree[at].next.emplace(start[c], tree.size());
                if (added) tree.emplace_back();
                at = it->second;
            }
            // Only the node of the last letter gets the group, so the word "Al" does not match
            // "Alu*", but "Alu" itself does.
            tree[at].group = std::min(tree[at].group, g);
        }
}

std::string FindWorkMaterialsFile(const std::string& directory) {
    return FindFolderFile(directory, work_materials::kShopFileName);
}
