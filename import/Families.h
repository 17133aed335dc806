// How a source library becomes tool files. A Feedwright tool file is a tool family: one
// name and tooth count, one cutting speed per work material and a feed table by
// diameter, while a source holds one diameter per tool. So tools of the same type,
// flutes, tool material and product line (vendor and description without the diameter)
// become one file, each material's presets one [Materials] line and feed column, each
// diameter one [Feed Table] line. Where one cutting speed per material cannot hold the
// source's data, or the tools do not share their materials, the family is split instead
// of averaged, and the importer says so.
//
// The numbers are metric: inch sources were converted by their readers.
#pragma once

#include "import/Source.h"
#include "import/ToolNaming.h"
#include "tools/ToolFile.h"

#include <functional>
#include <string>
#include <vector>

struct PlannedFile {
    std::string fileName; // safe: see SafeFileName
    std::string name;     // the tool's, as the window lists it
    size_t materials = 0; // lines of [Materials]
    std::string text;     // the file's bytes
    // Each source preset, and where it landed: what picking it must give back.
    struct Pick {
        const SourceTool* tool;
        const SourcePreset* preset;
        std::string material; // as written in [Materials]
        long double diameter; // mm
        // Written so that the window shows the source's spindle speed, table feed, to
        // their two decimals (else within 0.5 %).
        bool exactN = false, exactVf = false;
        // The cut type its stepover and stepdown were written as ("" where it has none).
        std::string cutType = {};
    };
    std::vector<Pick> picks;
    std::vector<const SourceTool*> tools;
    // What the plan's check found in this file, where it was checked as it was drafted.
    std::vector<Finding> checked = {};
};

// A check of each file as it is drafted, on the worker that drafted it: what it finds
// becomes the file's `checked`; it may let go of what only it needed (the picks).
using DraftCheck = std::function<std::vector<Finding>(PlannedFile& file)>;

// Groups `tools` into tool files; a split family is reported as a note. Tool names are
// unique among the files planned and against `present` files, in any letter case, save
// the file each name would be written to (a file of that name is the same tool imported
// again: replaced with --force, an error without). A name begins with the T numbers that
// each name one tool of the import; a name taken gets what tells the tool apart, its T
// number where it has one and the name does not begin with it, else a number. The plan
// points into `tools`, which must outlive it. `check`, where given, checks each file as
// it is drafted.
std::vector<PlannedFile> PlanToolFiles(const std::vector<SourceTool>& tools,
                                       std::vector<Finding>& findings,
                                       const std::vector<PresentTool>& present = {},
                                       const DraftCheck& check = {});
std::vector<PlannedFile> PlanToolFiles(std::vector<SourceTool>&&, std::vector<Finding>&,
                                       const std::vector<PresentTool>& = {},
                                       const DraftCheck& = {}) = delete;
