// The tool-file checker: the folder, file by file in the window's order.
#include "check/ToolCheck.h"

#include "check/CutCheck.h"
#include "check/FileCheck.h"
#include "cli/SafeText.h"
#include "files/IniDocument.h"
#include "findings/Wording.h"
#include "tools/ToolFile.h"
#include "tools/ToolFolder.h"
#include "tools/WorkMaterials.h"

#include <map>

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

    void Candidate(const FolderEntry& file, Listed listed, const std::string& bytes,
                   const TIniFile& ini) {
        EmitMachineFileBefore(file.fileName);
        FileFindings findings(file.fileName);
        switch (listed) {
        case Listed::Tool:
            ++report_.tools;
            CheckTool(file, bytes, ini, findings);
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
                Emit(std::move(materialsFindings_));
            else if (file.fileName != machineName_)
                ExplainNoTool(file, bytes, ini.Document(), findings);
            break;
        }
        if (file.fileName == machineName_) EmitMachineFile();
        Emit(findings.Take());
    }

    void Finish() {
        EmitMachineFile();
        Emit(std::move(materialsFindings_)); // a materials file that is also a tool
    }

  private:
    void CheckTool(const FolderEntry& file, const std::string& bytes, const TIniFile& ini,
                   FileFindings& findings) {
        const ToolFileModel tool = ReadToolFile(ini);
        CheckToolFileText(bytes, ini.Document(), tool, file.fileName == machineName_, findings);
        const auto [first, isNew] = namesSeen_.emplace(tool.name.text, file.fileName);
        if (!isNew)
            findings.Add(tool.name.line, Severity::Warning,
                         "[DATA] Name " + Quoted(tool.name.text) + " is also the name of " +
                             first->second + ": the list shows both");
        PickObserver observe;
        if (options_.onPick)
            observe = [&](const std::string& material, const std::string& size, bool fails) {
                options_.onPick(file.fileName, material, size, fails);
            };
        CheckPicks(tool, limits_, findings, observe);
        CheckCuts(tool, limits_, materials_, findings);
    }

    void EmitMachineFileBefore(const std::string& fileName) {
        if (!machineEmitted_ && ListedBefore(machineName_, fileName)) EmitMachineFile();
    }
    void EmitMachineFile() {
        if (machineEmitted_) return;
        machineEmitted_ = true;
        Emit(std::move(machineFindings_));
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
                     [&](const FolderEntry& file, Listed listed, const std::string& bytes,
                         const TIniFile& ini) { check.Candidate(file, listed, bytes, ini); });
    check.Finish();
    return report;
}

std::string FormatSummary(const CheckReport& report) {
    return Counted(report.tools, "tool", "tools") + ", " +
           Counted(report.errors, "error", "errors") + ", " +
           Counted(report.warnings, "warning", "warnings");
}
