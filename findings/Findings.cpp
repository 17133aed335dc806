/*
 * Turns findings into lines of text and keeps repeated ones from flooding a list. A finding added
 * under a kind passes through the folds, which put it on the list or count it; one without a kind
 * goes straight onto the list. Taking the findings closes the folds, then sorts.
 */
#include "findings/Findings.h"

#include "cli/SafeText.h"

#include <algorithm>

const char* SeverityWord(Severity severity) {
    static const char* const kWords[] = {"error", "warning", "note"};
    return kWords[static_cast<int>(severity)];
}

std::string FormatFinding(const Finding& f) {
    return EscapeForTerminal(f.file + (f.line > 0 ? ":" + std::to_string(f.line) : std::string()) +
                             ": " + SeverityWord(f.severity) + ": " + f.message);
}

void FindingFolds::Add(std::string_view kind, Finding finding, std::vector<Finding>& list) {
    finding.kind = kind;
    auto it = kinds_.find(kind);
    if (it == kinds_.end()) it = kinds_.emplace(std::string(kind), Folded{}).first;
    Folded& folded = it->second;
    // With a limit of 5 and 7 findings of a kind, five go on the list, the sixth is kept for its
    // place, and the seventh only raises the count to 2.
    if (folded.shown < shownPerKind_) {
        ++folded.shown;
        list.push_back(std::move(finding));
    } else if (folded.more++ == 0) {
        folded.first = {std::move(finding.file), finding.line, finding.severity, "",
                        std::move(finding.kind)};
    }
}

void FindingFolds::Close(std::vector<Finding>& list) {
    for (auto& [kind, folded] : kinds_)
        if (folded.more > 0) {
            folded.first.message =
                "... and " + std::to_string(folded.more) + " more " + kind + " like these";
            list.push_back(std::move(folded.first));
        }
    kinds_.clear();
}

void FileFindings::Add(int line, Severity severity, std::string message) {
    list_.push_back({file_, line, severity, std::move(message)});
}

void FileFindings::AddOfKind(const std::string& kind, int line, Severity severity,
                             std::string message) {
    folds_.Add(kind, {file_, line, severity, std::move(message)}, list_);
}

std::vector<Finding> FileFindings::Take() {
    // Closing comes before sorting so that the closing lines are sorted in too; findings of one
    // line stay in the order added.
    folds_.Close(list_);
    std::stable_sort(list_.begin(), list_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return std::move(list_);
}
