// Picking a tool, a material or a size fills teeth, cutting speed, diameter and feed
// per tooth from the current tool file; the recalculation handlers do the rest.
#include "app/Unit1.h"

#include "numeric/NumberText.h"
#include "platform/TApplication.h"
#include "tools/ToolFile.h"
#include "tools/TStringList.h"

#include <exception>

std::string TForm1::CurrentToolFile() const {
    const int index = CB_Tool_Name->ItemIndex();
    return index >= 0 && static_cast<size_t>(index) < ToolFiles.size() ? ToolFiles[static_cast<size_t>(index)]
                                                                        : std::string();
}

// A pick writes a field the way typing ends: the formulas live in the key-release
// handler, so a pick sends the field a synthetic Enter release rather than keeping a
// second path to them. Waiting events go first, so every field holds its final text
// when the handler reads it. The whole sequence is drawn in docs/architecture.md.
void TForm1::Recalculate(TEdit* field) {
    App().ProcessMessages();
    SendKeyUp(field, VK_RETURN);
}

class TForm1::PickInProgress {
  public:
    explicit PickInProgress(TForm1& form)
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
    TForm1& form_;
    const int unwinding_;
    // A pick's steps rewrite fields and lists: a screen reader gets a few events for
    // them, not a flood it may cut short.
    const AccessibilityBatch quiet_;
};

// Refills the material, size and cut-type lists, shows the teeth, selects the first
// entry of each list, then applies material and size twice over: the second pass
// starts from the new diameter.
void TForm1::CB_Tool_NameSelect(TObject*) {
    const PickInProgress pick(*this);
    CB_Material->Clear();
    {
        const ToolFileReader tool(CurrentToolFile());
        CB_Material->SetItems(tool.MaterialNames());
        CB_Size->Clear();
        CB_Size->SetItems(tool.Sizes());
        CB_CutType->Clear();
        CB_CutType->SetItems(tool.CutTypes());
        L_Teeth->SetCaption("Teeth: " + tool.TeethCaption());
        // The teeth stand beside the list, where only the eye finds them.
        CB_Tool_Name->Widget().setAccessibleDescription(QString::fromStdString(L_Teeth->Caption()));
        E_Z->SetText(FixDecimalSeparator(tool.TeethText()));
    }
    for (TComboBox* list : {CB_Material, CB_Size, CB_CutType})
        if (list->ItemCount() > 0) list->SetItemIndex(0);
    CB_MaterialSelect(nullptr);
    CB_SizeSelect(nullptr);
}

void TForm1::CB_MaterialSelect(TObject*) {
    const PickInProgress pick(*this);
    ApplyMaterialAndSize();
}

void TForm1::CB_SizeSelect(TObject*) {
    const PickInProgress pick(*this);
    ApplyMaterialAndSize();
}

// The material's cutting speed first (with the old diameter), then the size as
// diameter (the diameter handler moves the speeds), then the feed per tooth from the
// material's column of the size's feed list.
void TForm1::ApplyMaterialAndSize() {
    const ToolFileReader tool(CurrentToolFile());
    TStringList items;

    items.SetDelimitedText(tool.MaterialEntry(CB_Material->CurrentItem()));
    E_VC->SetText(FixDecimalSeparator(items[0]));
    Recalculate(E_VC);
    const std::string column = items[1];

    const std::string size = CB_Size->CurrentItem();
    items.SetDelimitedText(tool.FeedList(size));
    E_Dia->SetText(FixDecimalSeparator(size));
    Recalculate(E_Dia);

    // Columns count from 1; the index wraps like 32-bit arithmetic for the error text.
    const auto index = static_cast<int32_t>(static_cast<uint32_t>(StrToInt(column)) - 1u);
    E_FZ->SetText(FixDecimalSeparator(items[index]));
    Recalculate(E_FZ);
}
