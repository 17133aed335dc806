// Tool discovery at start-up: the tool list, the first tool, the machine's limits.
#include "app/window/MainWindow.h"

#include "tools/ToolFile.h"
#include "tools/ToolFolder.h"

// Lists the tool files of the working directory, applies the first tool, then reads
// the machine's limits. Runs once, from windowCreated.
void MainWindow::discoverToolsClicked(TObject*) {
    toolList->Clear();
    toolFiles.clear();
    const ToolLibrary library = ListToolLibrary(WorkingDirectory());
    for (const FolderEntry& tool : library.tools) {
        toolFiles.push_back(tool.path); // parallel to the items of the list
        toolList->AddItem(tool.toolName);
    }

    // An empty list says where it looked and what it looked for, to a screen reader and
    // to the pointer.
    if (library.tools.empty()) {
        const std::string why = "No tools: no tool file in " + WorkingDirectory() +
                                ". A tool file is a *.ini file with a Name in section [DATA].";
        toolList->SetDescription(why);
        toolList->SetHint(why);
    }

    // The first tool is applied before the limits are known, so it is never limited.
    if (toolList->ItemCount() > 0) {
        toolList->SetItemIndex(0);
        toolPicked(nullptr);
    }

    const MachineLimits machine = ReadMachineFile(library.machineFile);
    maxRpm = machine.maxRpm.value;
    minRpm = machine.minRpm.value;
}
