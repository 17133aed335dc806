// What the checker reports: findings with file, line, severity and message, collected
// per file and handed on in line order.
#pragma once

#include <map>
#include <string>
#include <vector>

enum class Severity { Error, Warning, Note };

struct Finding {
    std::string file; // as the folder lists it
    int line;         // from 1; 0 for the file as a whole
    Severity severity;
    std::string message;
};

// The findings of one file. Findings of one kind beyond the first kShownPerKind are
// counted, not kept, and become one closing finding ("... and 812 more like this"), so a
// file of a hundred thousand broken lines gives a report of a few lines, in memory
// bounded by the number of kinds, not of lines.
class FileFindings {
  public:
    static constexpr size_t kShownPerKind = 5;

    explicit FileFindings(std::string file) : file_(std::move(file)) {}

    void Add(int line, Severity severity, std::string message);
    // A finding of a kind that may repeat without bound: `kind` names it for the
    // closing line ("lines without \"=\" in [Materials]").
    void AddOfKind(const std::string& kind, int line, Severity severity, std::string message);

    // The findings, ordered by line (file-wide ones first), each kind's count closed.
    std::vector<Finding> Take();

  private:
    struct Folded {
        size_t shown = 0, more = 0;
        int firstMoreLine = 0;
        Severity severity = Severity::Note;
    };
    std::string file_;
    std::vector<Finding> list_;
    std::map<std::string, Folded> kinds_;
};
