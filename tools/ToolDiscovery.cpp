#include "app/Unit1.h"

#include "tools/TIniFile.h"
#include "tools/ToolDirectory.h"

// Lists the tool files of the working directory, applies the first tool, then reads
// the machine's limits. Runs once, from FormCreate.
void TForm1::Button1Click(TObject*) {
    const std::string directory = WorkingDirectory();
    CB_Tool_Name->Clear();

    const std::vector<std::string> names = ListIniFiles(directory);
    for (const std::string& name : names) {
        if (CB_Tool_Name->ItemCount() == kMaxTools) break; // the list and ToolFiles stay parallel
        const std::string path = directory + '/' + name;
        const std::string toolName = TIniFile(path).ReadString("DATA", "Name", "");
        if (toolName.empty()) continue;
        ToolFiles[static_cast<size_t>(CB_Tool_Name->ItemCount())] = path;
        CB_Tool_Name->AddItem(toolName);
    }

    // The first tool is applied before the limits are known, so it is never limited.
    if (CB_Tool_Name->ItemCount() > 0) {
        CB_Tool_Name->SetItemIndex(0);
        CB_Tool_NameSelect(nullptr);
    }

    const TIniFile machine(directory + '/' + FindNameIgnoringCase(names, "CNC_Para.ini"));
    MaxRPM = machine.ReadInteger("PARAMETERS", "MAX_RPM", 10000);
    MinRPM = machine.ReadInteger("PARAMETERS", "MIN_RPM", 0);
    MaxFeed = machine.ReadInteger("PARAMETERS", "MAX_FEED", 10000);
}
