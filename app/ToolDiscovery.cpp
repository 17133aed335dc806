// Tool discovery at start-up: the tool list, the first tool, the machine's limits.
#include "app/Unit1.h"

#include "tools/ToolFile.h"
#include "tools/ToolFolder.h"

// Lists the tool files of the working directory, applies the first tool, then reads
// the machine's limits. Runs once, from FormCreate.
void TForm1::DiscoverToolsClick(TObject*) {
    CB_Tool_Name->Clear();
    ToolFiles.clear();
    const ToolLibrary library = ListToolLibrary(WorkingDirectory());
    for (const ToolFile& tool : library.tools) {
        ToolFiles.push_back(tool.path); // parallel to the items of the list
        CB_Tool_Name->AddItem(tool.toolName);
    }

    // An empty list says where it looked and what it looked for, to a screen reader and
    // to the pointer.
    if (library.tools.empty()) {
        const QString why = QString::fromStdString(
            "No tools: no tool file in " + WorkingDirectory() +
            ". A tool file is a *.ini file with a Name in section [DATA].");
        CB_Tool_Name->Widget().setAccessibleDescription(why);
        CB_Tool_Name->Widget().setToolTip(why);
    }

    // The first tool is applied before the limits are known, so it is never limited.
    if (CB_Tool_Name->ItemCount() > 0) {
        CB_Tool_Name->SetItemIndex(0);
        CB_Tool_NameSelect(nullptr);
    }

    const MachineLimits machine = ReadMachineFile(library.machineFile);
    MaxRPM = machine.maxRpm.value;
    MinRPM = machine.minRpm.value;
    MaxFeed = machine.maxFeed.value;
}
