#include "app/desktop/ImportReport.h"

#include "cli/SafeText.h"
#include "findings/Wording.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// Where a finding stands, without the source's path when there is one source (the
// heading names the folder, and a path on every line pushes what matters off the
// right): "line 3: ", "b.json:3: ", "" for the source as a whole.
std::string Place(const Finding& f, const ImportRequest& request) {
    const bool aSource =
        std::find(request.sources.begin(), request.sources.end(), f.file) != request.sources.end();
    std::string where;
    if (!aSource || request.sources.size() > 1)
        where = f.file.substr(f.file.rfind('/') == std::string::npos ? 0 : f.file.rfind('/') + 1);
    if (f.line > 0) where += (where.empty() ? "line " : ":") + std::to_string(f.line);
    return where.empty() ? "" : where + ": ";
}

// The report as the dialogs show it, a section at a time: what needs attention first,
// then what is imported, then the tools skipped, folded under one line with their count,
// then the notes and the summary. Every text escaped, as in a terminal.
std::string ReportText(const ImportResult& r, const ImportRequest& request) {
    std::vector<std::string> attention, skipped, notes;
    for (const Finding& f : r.findings) {
        const std::string line =
            "  " + Place(f, request) + SeverityWord(f.severity) + ": " + f.message;
        if (f.severity != Severity::Note)
            attention.push_back(line);
        else
            (f.kind == "tools skipped" ? skipped : notes).push_back(line);
    }
    std::ostringstream out;
    const auto section = [&](const std::string& heading, const std::vector<std::string>& lines) {
        if (lines.empty()) return;
        out << EscapeForTerminal(heading) << '\n';
        for (const std::string& line : lines)
            out << EscapeForTerminal(line) << '\n';
        out << '\n';
    };
    section("Errors and warnings:", attention);
    std::vector<std::string> tools;
    for (const ImportedTool& tool : r.tools)
        tools.push_back("  " + ImportedToolLine(tool, false));
    section(std::string(request.dryRun ? "To import" : "Imported") + " (" +
                Counted(r.tools.size(), "tool", "tools") + "):",
            tools);
    section("Skipped (" + Counted(skipped.size(), "line", "lines") + "):", skipped);
    if (!r.machineNote.empty()) notes.push_back("  " + r.machineNote);
    if (!r.machineFile.empty())
        notes.push_back(std::string("  ") + (request.dryRun ? "would write " : "wrote ") +
                        r.machineFile + " with the machine's limits");
    section("Notes:", notes);
    out << EscapeForTerminal(ImportSummary(r, request)) << '\n';
    if (!r.writeError.empty())
        out << "feedwright-import: " << EscapeForTerminal(r.writeError) << '\n';
    return out.str();
}

} // namespace

ImportRun RunImporter(const ImportRequest& request) {
    ImportRun run{Import(request), ""};
    run.text = ReportText(run.result, request);
    return run;
}
