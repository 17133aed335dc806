// A Fusion 360 tool library made from tool charts (tools/ToolChart.h): a JSON document
// {"data": [tool, ...], "version": 2}, or a .tools file, the zip archive Fusion keeps it
// in. One tool per size with a diameter: a flat end mill in millimetres, its diameter
// (DC) and flutes (NOF), the T number (post-process) where the size has one, a description
// naming the tool and the size, and a guid made from the tool file's name and the size,
// so that a later export updates the CAM's tool rather than adding a second. Its presets:
// one per material the window computes, with what the machine runs (spindle speed n and
// table feed v_f held at the machine's limits), the cutting speed v_c at that spindle
// speed and the feed per tooth f_z; and one per material and cut type with figures
// ("Aluminium 6082 - Slot"), with stepover and stepdown (ae and ap, mm) and the feed to
// program at that width of cut (the chip-thinned f_z and its v_f).
//
//   FusionLibraryFile out("lib.tools");
//   if (out.Open(error) && out.Add(tool, error) && out.Commit(error)) ...
#pragma once

#include "files/WholeFile.h"
#include "tools/ToolChart.h"

#include <cstdint>
#include <memory>
#include <string>

// How many presets the library gets for `tool`: each computed pick once, and once
// with each cut type that gives it figures.
size_t FusionPresetCount(const ChartTool& tool);

// The description the tool of size `size` of `tool` gets: the tool's name, without a size
// or range of sizes at its end (the importer's), and the size: "Flat 3FL 8 mm".
std::string FusionDescription(const ChartTool& tool, size_t size);

// A guid for what `key` names, the same for the same key on every run: 128 bits of two
// hashes of it, in the 8-4-4-4-12 form of a UUID.
std::string StableGuid(std::string_view key);

// A Fusion library written whole: ".tools" (in any letter case) a zip archive holding
// "tools.json", anything else the JSON itself, written as the tools are added, so that a
// library of any size takes the memory of one size's tool.
//
// Threads: one thread uses the object. For a .tools file it starts a thread of its own
// (StartWorker: it takes no signal) that packs the JSON as it comes: the JSON goes to it
// in blocks of kBlockBytes, at most 8 of them waiting, and the archive is kept in memory
// until Commit writes it. The thread ends with Commit, or with the object, which then
// drops what was not packed.
class FusionLibraryFile {
  public:
    explicit FusionLibraryFile(std::string path);
    ~FusionLibraryFile();
    FusionLibraryFile(const FusionLibraryFile&) = delete;
    FusionLibraryFile& operator=(const FusionLibraryFile&) = delete;

    bool Open(std::string& error);
    bool Add(const ChartTool& tool, std::string& error);
    bool Commit(std::string& error);

    static constexpr size_t kBlockBytes = size_t{1} << 20;

  private:
    class Packer;
    bool Write(std::string_view text, std::string& error);

    std::string path_;
    bool zipped_;
    WholeFile file_;
    std::string pending_; // the JSON of a .tools file not yet handed to the packer
    std::unique_ptr<Packer> packer_;
    bool first_ = true;
};
