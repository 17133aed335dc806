// Picking a tool, a material or a size fills teeth, cutting speed, diameter and feed
// per tooth from the current tool file; the recalculation handlers do the rest.
#include "app/window/MainWindow.h"

#include "files/TStringList.h"
#include "numeric/NumberText.h"
#include "platform/TApplication.h"
#include "tools/ToolFile.h"
#include "tools/ToolPick.h"

#include <exception>

std::string MainWindow::CurrentToolFile() const {
    const int index = toolList->ItemIndex();
    return index >= 0 && static_cast<size_t>(index) < toolFiles.size()
               ? toolFiles[static_cast<size_t>(index)]
               : std::string();
}

// A pick writes a field the way typing ends: the formulas live in the key-release
// handler, so a pick sends the field a synthetic Enter release rather than keeping a
// second path to them. Waiting events go first, so every field holds its final text
// when the handler reads it. The whole sequence is drawn in docs/architecture.md.
void MainWindow::Recalculate(TEdit* field) {
    App().ProcessMessages();
    SendKeyUp(field, VK_RETURN);
}

class MainWindow::PickInProgress {
  public:
    explicit PickInProgress(MainWindow& form)
        : form_(form), unwinding_(std::uncaught_exceptions()), quiet_(form.Widget()) {
        ++form_.picking_;
    }
    ~PickInProgress() {
        // An error ends the pick in the error box, which says it.
        if (--form_.picking_ == 0 && std::uncaught_exceptions() == unwinding_) form_.AnnouncePick();
    }
    PickInProgress(const PickInProgress&) = delete;
    PickInProgress& operator=(const PickInProgress&) = delete;

  private:
    MainWindow& form_;
    const int unwinding_;
    // A pick's steps rewrite fields and lists: a screen reader gets a few events for
    // them, not a flood it may cut short.
    const AccessibilityBatch quiet_;
};

// Refills the material, size and cut-type lists, shows the teeth, selects the first
// entry of each list, then applies material and size twice over: the second pass
// starts from the new diameter.
void MainWindow::toolPicked(TObject*) {
    const PickInProgress pick(*this);
    materialList->Clear();
    {
        const ToolFileReader tool(CurrentToolFile());
        materialList->SetItems(tool.MaterialNames());
        sizeList->Clear();
        sizeList->SetItems(tool.Sizes());
        cutTypeList->Clear();
        cutTypeList->SetItems(tool.CutTypes());
        toolTeethLabel->SetCaption("Teeth: " + tool.TeethCaption());
        // The teeth stand beside the list, where only the eye finds them.
        toolList->SetDescription(toolTeethLabel->Caption());
        teethField->SetText(FixDecimalSeparator(tool.TeethText()));
    }
    for (TComboBox* list : {materialList, sizeList, cutTypeList})
        if (list->ItemCount() > 0) list->SetItemIndex(0);
    materialPicked(nullptr);
    sizePicked(nullptr);
}

void MainWindow::materialPicked(TObject*) {
    const PickInProgress pick(*this);
    ApplyMaterialAndSize();
}

void MainWindow::sizePicked(TObject*) {
    const PickInProgress pick(*this);
    ApplyMaterialAndSize();
}

// The material's cutting speed first (with the old diameter), then the size as
// diameter (the diameter handler moves the speeds), then the feed per tooth from the
// material's column of the size's feed list.
void MainWindow::ApplyMaterialAndSize() {
    const ToolFileReader tool(CurrentToolFile());
    TStringList items;

    items.SetDelimitedText(tool.MaterialEntry(materialList->CurrentItem()));
    cuttingSpeedField->SetText(FixDecimalSeparator(items[0]));
    Recalculate(cuttingSpeedField);
    const std::string column = items[1];

    const std::string size = sizeList->CurrentItem();
    items.SetDelimitedText(tool.FeedList(size));
    diameterField->SetText(FixDecimalSeparator(size));
    Recalculate(diameterField);

    feedPerToothField->SetText(FixDecimalSeparator(items[FeedColumnIndex(StrToInt(column))]));
    Recalculate(feedPerToothField);
}
