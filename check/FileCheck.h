// The findings about a file as written: its encoding, its sections and keys, its lists,
// the teeth; the machine file; and why a candidate file is no tool. What picking from a
// tool gives is check/PickCheck.h.
#pragma once

#include "files/IniDocument.h"
#include "findings/Findings.h"
#include "tools/ToolFile.h"
#include "tools/ToolFolder.h"

#include <string>

// Everything about the tool file `bytes` (read as `doc`, modelled as `tool`) that does
// not need a pick. `machineFile`: the file is also the folder's machine file, whose
// [PARAMETERS] the window reads.
void CheckToolFileText(const std::string& bytes, const IniDocument& doc, const ToolFileModel& tool,
                       bool machineFile, FileFindings& out);

// Reads the machine file at `path` as the window does and reports its mistakes.
MachineLimits CheckMachineFile(const std::string& path, FileFindings& out);

// Why the candidate `file` (its bytes as read, parsed as `doc`) names no tool.
void ExplainNoTool(const FolderEntry& file, const std::string& bytes, const IniDocument& doc,
                   FileFindings& out);

// The section among those never read in `doc` that most likely was meant to be
// `section`, when `section` itself is missing: "[Feed  Table]" for "Feed Table".
const IniDocument::Section* MisspeltSection(const IniDocument& doc, std::string_view section);
