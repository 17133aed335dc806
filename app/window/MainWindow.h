// The main window: six number fields kept consistent while the user types, the tool
// lists that fill them from tool files, and the machine's spindle speed limits.
//
// The field texts are the calculator's only state. Handlers read the fields they need,
// compute, and write texts back; writing diameterField or spindleSpeedField runs its change handler
// before the write returns, and SendKeyUp() re-runs the key-release recalculation for a field. Each
// handler lives in a file of this folder named by what it does (see the README's layout table); the
// number text, the formulas and the tool files below them are the Qt-free core.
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

class MainWindow : public TForm {
  public:
    explicit MainWindow(TApplication& owner);
    ~MainWindow() override;

    // The application that created the window: the decimal separator, the event loop,
    // the beep.
    TApplication& App() const { return app_; }

    // Controls, in the order the layout creates them. The window owns them.
    TLabel* spindleSpeedCaption;
    TEdit* spindleSpeedField;
    TEdit* cuttingSpeedField;
    TLabel* cuttingSpeedCaption;
    TLabel* tableFeedCaption;
    TEdit* tableFeedField;
    TLabel* teethCaption;
    TEdit* teethField;
    TEdit* diameterField;
    TLabel* diameterCaption;
    TEdit* feedPerToothField;
    TLabel* feedPerToothCaption;
    TRadioButton* fixedCuttingSpeedOption;
    TRadioButton* fixedSpindleSpeedOption;
    TCheckBox* stayOnTopBox;
    TButton* discoverToolsButton;
    TGroupBox* toolFrame;
    TLabel* materialCaption;
    TComboBox* materialList;
    TComboBox* toolList;
    TLabel* toolCaption;
    TLabel* sizeCaption;
    TComboBox* sizeList;
    TGroupBox* cutTypeFrame;
    TComboBox* cutTypeList;
    TLabel* toolTeethLabel;
    TLabel* depthOfCutLabel;
    TLabel* widthOfCutLabel;
    TCheckBox* limitValuesBox;

    // Entry i is the file behind item i of toolList (at most ToolLibrary::kMaxTools).
    std::vector<std::string> toolFiles;
    int32_t maxRpm = 0;
    int32_t minRpm = 0;

    // Start-up (StartUp.cpp).
    void windowCreated(TObject* sender);
    // Window options (WindowOptions.cpp).
    void stayOnTopClicked(TObject* sender);
    // Ctrl+T: "Stay on top" from the keyboard, which its box does not take the focus from.
    void toggleStayOnTop();
    void fixedCuttingSpeedClicked(TObject* sender);
    void fixedSpindleSpeedClicked(TObject* sender);
    // Keystroke filters (KeyFilters.cpp).
    void numberFieldKeyPressed(TObject* sender, char& key);
    void teethKeyPressed(TObject* sender, char& key);
    // Recalculation (KeyUpRecalculation.cpp, DiameterChange.cpp, SpindleSpeedLimits.cpp).
    void numberFieldKeyReleased(TObject* sender, uint16_t& key, TShiftState shift);
    void diameterEdited(TObject* sender);
    void spindleSpeedEdited(TObject* sender);
    // Tool library (ToolDiscovery.cpp, ToolSelection.cpp, CutTypeDisplay.cpp).
    void discoverToolsClicked(TObject* sender);
    void toolPicked(TObject* sender);
    void materialPicked(TObject* sender);
    void sizePicked(TObject* sender);
    void cutTypeChanged(TObject* sender);

    // A number from a tool file with its decimal mark made the user's.
    std::string FixDecimalSeparator(std::string text) const;

    // Speaks to screen readers what changed without a focus move (Announcer.h).
    Announcer* announcer = nullptr;

  private:
    void LoadLayout();

    TApplication& app_;
    char DecimalSeparator() const;

    // The four formulas on the fields (FieldFormulas.cpp): each reads its inputs
    // in order, then writes its one result; a failure writes nothing.
    long double ReadNumber(const TEdit* field) const;
    void WriteNumber(TEdit* field, long double value, int decimals);
    void ComputeSpindleSpeed(); // cuttingSpeedField, diameterField -> spindleSpeedField
    void ComputeCuttingSpeed(); // diameterField, spindleSpeedField -> cuttingSpeedField
    void ComputeTableFeed(); // feedPerToothField, teethField, spindleSpeedField -> tableFeedField
    void
    ComputeFeedPerTooth(); // tableFeedField, spindleSpeedField, teethField -> feedPerToothField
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
extern MainWindow* mainWindow;
