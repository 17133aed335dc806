// The main window: six number fields kept consistent while the user types, the tool
// lists that fill them from tool files, and the machine's spindle-speed limits.
//
// The field texts are the calculator's only state. Handlers read the fields they need,
// compute, and write texts back; writing E_Dia or E_nRPM runs its change handler before
// the write returns, and SendKeyUp() re-runs the key-release recalculation for a field.
// Each handler lives in a file of this folder named by what it does (see the README's
// layout table); the number text, the formulas and the tool files below them are the
// Qt-free core.
#pragma once

#include "platform/Announcer.h"
#include "platform/TApplication.h"
#include "platform/TButton.h"
#include "platform/TCheckBox.h"
#include "platform/TComboBox.h"
#include "platform/TEdit.h"
#include "platform/TForm.h"
#include "platform/TGroupBox.h"
#include "platform/TLabel.h"
#include "platform/TRadioButton.h"
#include "tools/ToolFolder.h"

#include <cstdint>
#include <string>
#include <vector>

class TForm1 : public TForm {
  public:
    explicit TForm1(TApplication& owner);
    ~TForm1() override;

    // The application that created the window: the decimal separator, the event loop,
    // the beep.
    TApplication& App() const { return app_; }

    // Controls, in the order the layout creates them. The window owns them.
    TLabel* SpindleSpeedCaption;
    TEdit* E_nRPM;
    TEdit* E_VC;
    TLabel* CuttingSpeedCaption;
    TLabel* TableFeedCaption;
    TEdit* E_VF;
    TLabel* TeethCaption;
    TEdit* E_Z;
    TEdit* E_Dia;
    TLabel* DiameterCaption;
    TEdit* E_FZ;
    TLabel* FeedPerToothCaption;
    TRadioButton* FixedCuttingSpeed;
    TRadioButton* FixedSpindleSpeed;
    TCheckBox* StayOnTop;
    TButton* DiscoverToolsButton;
    TGroupBox* GB_Tool;
    TLabel* L_Material;
    TComboBox* CB_Material;
    TComboBox* CB_Tool_Name;
    TLabel* L_Tool;
    TLabel* L_Size;
    TComboBox* CB_Size;
    TGroupBox* CutTypeFrame;
    TComboBox* CB_CutType;
    TLabel* L_Teeth;
    TLabel* L_AP;
    TLabel* L_AE;
    TCheckBox* LimitValues;

    // Entry i is the file behind item i of CB_Tool_Name (at most ToolLibrary::kMaxTools).
    std::vector<std::string> ToolFiles;
    int32_t MaxRPM = 0;
    int32_t MinRPM = 0;
    int32_t MaxFeed = 0; // stored for the machine file's sake; nothing reads it

    // Start-up (FormCreate.cpp).
    void FormCreate(TObject* Sender);
    // Window options (WindowOptions.cpp).
    void StayOnTopClick(TObject* Sender);
    // Ctrl+T: "Stay on top" from the keyboard, which its box does not take the focus from.
    void ToggleStayOnTop();
    void FixedCuttingSpeedClick(TObject* Sender);
    void FixedSpindleSpeedClick(TObject* Sender);
    // Keystroke filters (KeyFilters.cpp).
    void NumberFieldKeyPress(TObject* Sender, char& Key);
    void TeethKeyPress(TObject* Sender, char& Key);
    // Recalculation (KeyUpRecalculation.cpp, DiameterChange.cpp, SpindleSpeedLimits.cpp).
    void NumberFieldKeyUp(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void E_DiaChange(TObject* Sender);
    void E_nRPMChange(TObject* Sender);
    // Tool library (ToolDiscovery.cpp, ToolSelection.cpp, CutTypeDisplay.cpp).
    void DiscoverToolsClick(TObject* Sender);
    void CB_Tool_NameSelect(TObject* Sender);
    void CB_MaterialSelect(TObject* Sender);
    void CB_SizeSelect(TObject* Sender);
    void CB_CutTypeChange(TObject* Sender);

    // A number from a tool file with its decimal mark made the user's.
    std::string FixDecimalSeparator(std::string text) const;

    // Speaks to screen readers what changed without a focus move (Announcer.h).
    Announcer* Announcements = nullptr;

  private:
    void LoadLayout();

    TApplication& app_;
    char DecimalSeparator() const;

    // The four formulas on the fields (FieldFormulas.cpp): each reads its inputs
    // in order, then writes its one result; a failure writes nothing.
    long double ReadNumber(const TEdit* field) const;
    void WriteNumber(TEdit* field, long double value, int decimals);
    void ComputeSpindleSpeed(); // E_VC, E_Dia -> E_nRPM
    void ComputeCuttingSpeed(); // E_Dia, E_nRPM -> E_VC
    void ComputeTableFeed();    // E_FZ, E_Z, E_nRPM -> E_VF
    void ComputeFeedPerTooth(); // E_VF, E_nRPM, E_Z -> E_FZ
    // What is being computed, for saying why it could not be: set by each Compute*.
    enum class Result { None, SpindleSpeed, CuttingSpeed, TableFeed, FeedPerTooth };
    Result computing_ = Result::None;
    // Says the current results when they differ from what was heard of them last; says
    // what could not be computed and why (Announcements.cpp).
    void AnnounceResults();
    void AnnounceFailure();
    void SayFailure(const std::string& text);
    // A pick said whole, once: the tool, material and what they filled in, then the
    // results. Its steps recalculate many times and say nothing themselves.
    void AnnouncePick();
    // Which speed the option holds now, and what a new diameter moves.
    void AnnounceMode();
    // How many tools start-up found and where, or that it found none.
    void AnnounceStart();
    // The results as they are heard: "spindle speed 994,72 per minute, ...".
    std::string ResultsSentence() const;
    std::string heardResults_; // what a screen reader heard of the results last
    // Picks under way: one selection runs others (a tool pick runs the material and
    // size steps); the outermost says the pick when it ends, unless it ends in an error.
    class PickInProgress;
    int picking_ = 0;

    // Replaces an out-of-range spindle speed by `limit` and recalculates from it.
    void ApplySpindleSpeedLimit(int32_t limit);

    // The tool file of the tool list's current item; empty with no current item.
    std::string CurrentToolFile() const;
    void ApplyMaterialAndSize(); // the material step of the selection cascade
    // Dispatches waiting events, then re-runs the key-release recalculation for `field`.
    void Recalculate(TEdit* field);
};

// The one main window, set while it is being created.
extern TForm1* Form1;
