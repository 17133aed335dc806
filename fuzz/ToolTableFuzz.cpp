// The LinuxCNC tool table's merge on whatever a machine's table holds: it never fails, a
// line it keeps is kept byte for byte, a line it adds is one LinuxCNC reads, and merging
// the same library again changes nothing.
#include "export/LinuxCncTable.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Takes the whole input as the existing table, with no byte set aside as a selector, so an empty
// input is merged as an empty table. Each planned change is checked by its kind before the result
// is merged again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view existing(reinterpret_cast<const char*>(data), size);
    // Fixed, so only the existing table varies between runs and both merges below get the same
    // library.
    const std::vector<TableTool> tools = {{1, 0, 6, "Flat 6 mm", "a.ini size 6"},
                                          {2, 0, 8, "Flat 8 mm", "a.ini size 8"},
                                          {5, 4, 3.175L, "Ball 1/8\"", "b.ini size 3.175"},
                                          {99999, 0, 0.5L, "Engraver 0.5 mm", "c.ini size 0.5"}};
    const TablePlan plan = MergeToolTable(existing, tools);
    for (const TableChange& change : plan.changes) {
        switch (change.kind) {
        case TableChange::Kind::Same:
        case TableChange::Kind::Keep:
        case TableChange::Kind::Unreadable:
        case TableChange::Kind::Repeated:
            if (change.after != change.before) Fail("a line kept is kept as it was");
            break;
        case TableChange::Kind::Add:
            // The + 1 leaves room for one line-end byte beyond the text.
            if (change.after.size() + 1 >= kMaxLineBytes) Fail("a line added is under 256 bytes");
            // First and last ';' must coincide; with none, both searches give npos and the check
            // passes too.
            if (change.after.find(';') != change.after.rfind(';')) Fail("one ';' in a line added");
            break;
        case TableChange::Kind::Change:
            // Compares from the first ';' to the end. Without a ';' the start is size(), giving an
            // empty tail, where substr(npos) would throw; so a line without a comment must not
            // gain one.
            if (change.after.substr(change.after.find(';') == std::string::npos
                                        ? change.after.size()
                                        : change.after.find(';')) !=
                change.before.substr(change.before.find(';') == std::string::npos
                                         ? change.before.size()
                                         : change.before.find(';')))
                Fail("a changed line keeps its comment");
            break;
        }
    }
    // The second merge reads the first one's output, not the input.
    const TablePlan again = MergeToolTable(plan.text, tools);
    if (again.text != plan.text) Fail("merging again changes nothing");
    return 0;
}
