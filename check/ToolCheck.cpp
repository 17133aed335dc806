// The tool-file checker: the folder, file by file in the window's order.
#include "check/ToolCheck.h"

#include "check/CutCheck.h"
#include "check/FileCheck.h"
#include "cli/SafeText.h"
#include "files/IniDocument.h"
#include "findings/Wording.h"
#include "threads/OrderedWork.h"
#include "tools/ToolFile.h"
#include "tools/ToolFolder.h"
#include "tools/WorkMaterials.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

namespace {

std::string FileName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

class FolderCheck {
  public:
    FolderCheck(const CheckOptions& options, CheckReport& report)
        : options_(options), report_(report) {}

    // Reads the machine file first: every pick needs its limits. Its findings wait for
    // its turn in file order.
    void ReadMachineFile(const std::string& path) {
        machineName_ = FileName(path);
        FileFindings findings(machineName_);
        limits_ = CheckMachineFile(path, findings);
        machineFindings_ = findings.Take();
    }

    // Reads the work-material groups: the shipped ones and the folder's own, whose
    // problems are said in its turn in file order.
    void ReadWorkMaterials(const std::string& directory) {
        const std::string path = FindWorkMaterialsFile(directory);
        materialsName_ = FileName(path);
        std::string bytes;
        if (ReadProfileFile(path, bytes) != FileRead::Read) return;
        std::vector<WorkMaterialProblem> problems;
        materials_.AddShopTable(TIniFile::FromText(bytes), materialsName_, &problems);
        for (const WorkMaterialProblem& p : problems)
            materialsFindings_.push_back({materialsName_, p.line, Severity::Warning, p.message});
    }

  private:
    // What a file's turn in folder order prints: findings due before it (the machine
    // file's, the work materials'), then its own, once its check is done.
    struct Turn {
        std::vector<Finding> before;
        bool checked = false; // its own come from the oldest tool check
        size_t bytes = 0;     // of the tool file being checked
        std::vector<Finding> findings;
    };

    // The entries of `file`'s [Tool Numbers] whose T number an earlier size of the folder
    // has, with what to say of each; the folder's numbers so far in `numbersSeen_`.
    std::vector<std::pair<int, std::string>> NumberClashes(const FolderEntry& file,
                                                           const TIniFile& ini) {
        using tool_file::kToolNumbersSection;
        std::vector<std::pair<int, std::string>> clashes;
        const IniDocument& doc = ini.Document();
        const IniDocument::Section* section = doc.FindSection(kToolNumbersSection);
        if (!section) return clashes;
        for (const IniDocument::Entry& e : section->entries) {
            MachineToolNumber t;
            if (e.key.empty() || doc.FindEntry(*section, e.key) != &e ||
                !ReadToolNumber(doc.ValueOf(e), t))
                continue;
            const std::string where = file.fileName + " size " + std::string(e.key);
            const auto [it, isNew] = numbersSeen_.emplace(t.number, where);
            if (!isNew)
                clashes.push_back(
                    {doc.LineOf(e.key),
                     "[" + std::string(kToolNumbersSection) + "] " + Shown(e.key) + ": T" +
                         std::to_string(t.number) + " is also the T number of " + it->second +
                         ": a machine's tool table holds one tool under each number"});
        }
        return clashes;
    }

    auto CheckTool(const FolderEntry& file, std::string bytes, TIniFile ini) {
        // A name given twice is known in folder order, before the check runs.
        const auto [first, isNew] = namesSeen_.emplace(file.toolName, file.fileName);
        std::optional<std::string> sameNameAs;
        if (!isNew) sameNameAs = first->second;
        // So is a T number given twice: a machine's table holds one tool under each.
        std::vector<std::pair<int, std::string>> numberClashes = NumberClashes(file, ini);
        PickObserver observe;
        if (options_.onPick)
            observe = [onPick = options_.onPick, fileName = file.fileName](
                          const std::string& material, const std::string& size, bool fails) {
                onPick(fileName, material, size, fails);
            };
        // A tool read, its picks and cuts tried, on a worker: its findings.
        return [this, fileName = file.fileName, isMachineFile = file.fileName == machineName_,
                bytes = std::move(bytes), ini = std::move(ini), sameNameAs = std::move(sameNameAs),
                numberClashes = std::move(numberClashes), observe = std::move(observe)] {
            const ToolFileModel tool = ReadToolFile(ini);
            FileFindings findings(fileName);
            CheckToolFileText(bytes, ini.Document(), tool, isMachineFile, findings);
            if (sameNameAs)
                findings.Add(tool.name.line, Severity::Warning,
                             "[DATA] Name " + Quoted(tool.name.text) + " is also the name of " +
                                 *sameNameAs + ": the list shows both");
            for (const auto& [line, message] : numberClashes)
                findings.AddOfKind("T numbers given twice", line, Severity::Warning, message);
            CheckPicks(tool, limits_, findings, observe);
            CheckCuts(tool, limits_, materials_, findings);
            return findings.Take();
        };
    }

  public:
    void Candidate(const FolderEntry& file, Listed listed, std::string& bytes, TIniFile& ini) {
        while (work_.Full() || pendingBytes_ > kAheadBytes)
            Deliver();
        Turn turn;
        if (!machineEmitted_ && ListedBefore(machineName_, file.fileName)) TakeMachineFile(turn);
        FileFindings findings(file.fileName);
        switch (listed) {
        case Listed::Tool:
            ++report_.tools;
            turn.checked = true;
            turn.bytes = bytes.size();
            pendingBytes_ += turn.bytes;
            work_.Add(CheckTool(file, std::move(bytes), std::move(ini)));
            break;
        case Listed::LeftOut:
            findings.Add(0, Severity::Note,
                         "tool " + Quoted(file.toolName) + " is not listed: the list holds " +
                             std::to_string(ToolLibrary::kMaxTools) + " tools");
            break;
        case Listed::NotATool:
            // The machine file and the work materials have their own findings; any other
            // file is explained.
            if (file.fileName == materialsName_)
                Append(turn.before, std::move(materialsFindings_));
            else if (file.fileName != machineName_)
                ExplainNoTool(file, bytes, ini.Document(), findings);
            break;
        }
        if (file.fileName == machineName_) TakeMachineFile(turn);
        turn.findings = findings.Take();
        pending_.push_back(std::move(turn));
        while (!pending_.empty() && !pending_.front().checked) // nothing to wait for
            Deliver();
    }

    void Finish() {
        while (!pending_.empty())
            Deliver();
        if (!machineEmitted_) {
            machineEmitted_ = true;
            Emit(std::move(machineFindings_));
        }
        Emit(std::move(materialsFindings_)); // a materials file that is also a tool
    }

  private:
    void TakeMachineFile(Turn& turn) {
        if (machineEmitted_) return;
        machineEmitted_ = true;
        Append(turn.before, std::move(machineFindings_));
    }

    static void Append(std::vector<Finding>& to, std::vector<Finding> more) {
        to.insert(to.end(), std::make_move_iterator(more.begin()),
                  std::make_move_iterator(more.end()));
    }

    // Prints the oldest turn.
    void Deliver() {
        Turn turn = std::move(pending_.front());
        pending_.pop_front();
        Emit(std::move(turn.before));
        if (turn.checked) {
            pendingBytes_ -= turn.bytes;
            Emit(work_.Next());
        }
        Emit(std::move(turn.findings));
    }

    void Emit(std::vector<Finding> findings) {
        for (Finding& f : findings) {
            ++(f.severity == Severity::Error     ? report_.errors
               : f.severity == Severity::Warning ? report_.warnings
                                                 : report_.notes);
            if (options_.onFinding)
                options_.onFinding(f);
            else
                report_.findings.push_back(std::move(f));
        }
    }

    // Workers check tools while files are read, as many ahead of printing as the work's
    // look-ahead allows and at most 8 MiB of them (a tool file may be 4 MiB, and is held
    // twice while it waits); an observer of every pick hears them in order, from this
    // thread alone.
    static constexpr size_t kAheadBytes = size_t{8} << 20;
    static unsigned Workers(const CheckOptions& options) {
        return options.onPick ? 0 : WorkerThreads();
    }

    const CheckOptions& options_;
    CheckReport& report_;
    MachineLimits limits_;
    std::string machineName_;
    std::vector<Finding> machineFindings_;
    WorkMaterials materials_ = WorkMaterials::Shipped();
    std::string materialsName_;
    std::vector<Finding> materialsFindings_;
    bool machineEmitted_ = false;
    std::map<std::string, std::string> namesSeen_; // tool name -> its first file
    std::map<int32_t, std::string> numbersSeen_;   // T number -> its first file and size
    std::deque<Turn> pending_;                     // turns not yet printed, oldest first
    size_t pendingBytes_ = 0;                      // of their tool files
    // Declared last, so destroyed first: no job outlives the limits and materials it reads.
    OrderedWork<std::vector<Finding>> work_{Workers(options_)};
};

} // namespace

size_t CheckReport::Count(Severity severity) const {
    return severity == Severity::Error ? errors : severity == Severity::Warning ? warnings : notes;
}

CheckReport CheckToolFolder(const std::string& directory, const CheckOptions& options) {
    CheckReport report;
    FolderCheck check(options, report);
    check.ReadMachineFile(FindMachineFile(directory));
    check.ReadWorkMaterials(directory);
    VisitToolLibrary(directory, BeyondCap::Read,
                     [&](const FolderEntry& file, Listed listed, std::string& bytes,
                         TIniFile& ini) { check.Candidate(file, listed, bytes, ini); });
    check.Finish();
    return report;
}

std::string FormatSummary(const CheckReport& report) {
    return Counted(report.tools, "tool", "tools") + ", " +
           Counted(report.errors, "error", "errors") + ", " +
           Counted(report.warnings, "warning", "warnings");
}
