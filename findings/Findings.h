// Findings, as every program reports them: the checker on a tool library, the importer on
// a source and its plan, the chart on the picks the window refuses. A finding names a
// file and line, says how bad it is, and is one line of plain text.
//
//   FormatFinding({"em.ini", 12, Severity::Error, "[Materials] Steel: no feed column"})
//       == "em.ini:12: error: [Materials] Steel: no feed column"
//
// Findings of one kind that may repeat without bound (a line per row of a million-row
// file) are folded: past the first few of a kind they are only counted, and one closing
// finding says how many more there were ("... and 812 more rows with bad numbers like
// these"), so a report stays a few lines long and its memory bounded by the kinds.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

enum class Severity { Error, Warning, Note };

struct Finding {
    std::string file; // as the folder lists it, or the source as named on the command line
    int line;         // from 1; 0 for the file as a whole
    Severity severity;
    std::string message;
    // What it is one of, when findings like it may repeat without bound ("tools
    // skipped", "rows with bad numbers"): fixed text, the name it is folded under; ""
    // for a finding of its own.
    std::string kind = {};
};

// "file:line: error: message", or "file: note: message" for the file as a whole; every
// text from a file or a file name escaped (cli/SafeText.h), so it is always one line.
std::string FormatFinding(const Finding& finding);
// "error", "warning", "note"
const char* SeverityWord(Severity severity);

// The one folding rule. Add puts a finding of `kind` on `list` while fewer than
// `shownPerKind` of that kind are there, and else counts it; Close appends, for each
// kind with findings counted, "... and N more KIND like these" with the file, line and
// severity of the first one counted. `kind` is fixed text, never text from a file.
class FindingFolds {
  public:
    explicit FindingFolds(size_t shownPerKind) : shownPerKind_(shownPerKind) {}

    void Add(std::string_view kind, Finding finding, std::vector<Finding>& list);
    void Close(std::vector<Finding>& list);

  private:
    struct Folded {
        size_t shown = 0, more = 0;
        Finding first{}; // the first one counted
    };
    size_t shownPerKind_;
    std::map<std::string, Folded, std::less<>> kinds_;
};

// The findings of one file, as the checker collects them: at most kShownPerKind of a kind
// shown, and handed on ordered by line (file-wide ones first).
class FileFindings {
  public:
    static constexpr size_t kShownPerKind = 5;

    explicit FileFindings(std::string file) : file_(std::move(file)) {}

    void Add(int line, Severity severity, std::string message);
    // A finding of a kind that may repeat without bound: `kind` names it for the
    // closing line ("lines without \"=\" in [Materials]").
    void AddOfKind(const std::string& kind, int line, Severity severity, std::string message);

    // The findings, ordered by line, each kind's count closed.
    std::vector<Finding> Take();

  private:
    std::string file_;
    std::vector<Finding> list_;
    FindingFolds folds_{kShownPerKind};
};
