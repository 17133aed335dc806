/*
 * Gathers one file's findings and gives them back sorted by line, with the overflow of each
 * repeated kind held as a count until Take words it.
 */
#include "check/Findings.h"

#include <algorithm>

void FileFindings::Add(int line, Severity severity, std::string message) {
    list_.push_back({file_, line, severity, std::move(message)});
}

void FileFindings::AddOfKind(const std::string& kind, int line, Severity severity,
                             std::string message) {
    Folded& folded = kinds_[kind];
    if (folded.shown < kShownPerKind) {
        ++folded.shown;
        Add(line, severity, std::move(message));
        return;
    }
    // The sixth of a kind fixes the closing finding's line and severity; later ones only raise the
    // count.
    if (folded.more++ == 0) {
        folded.firstMoreLine = line;
        folded.severity = severity;
    }
}

std::vector<Finding> FileFindings::Take() {
    for (const auto& [kind, folded] : kinds_)
        if (folded.more > 0)
            Add(folded.firstMoreLine, folded.severity,
                "... and " + std::to_string(folded.more) + " more " + kind + " like these");
    kinds_.clear();
    // Stable, so findings on one line keep their order of adding.
    std::stable_sort(list_.begin(), list_.end(),
                     [](const Finding& a, const Finding& b) { return a.line < b.line; });
    return std::move(list_);
}
