// The main window's layout: controls, positions, captions, initial texts, tab order
// and the handlers bound to their events. Loading it runs no handler.
#include "app/window/MainWindow.h"

#include "numeric/NumberText.h"
#include "platform/TApplication.h"

#include <QFont>
#include <QShortcut>
#include <algorithm>
#include <type_traits>

MainWindow* mainWindow = nullptr;

namespace {

// Builds controls onto a parent the way the layout gives them; controls with events
// report the errors of their handlers through `events`.
struct Builder {
    EventDispatcher& events;

    template <class Control>
    Control* Place(QWidget* parent, const char* name, int left, int top, int width,
                   int height) const {
        Control* control;
        if constexpr (std::is_base_of_v<TControl, Control>)
            control = new Control(parent, name, events);
        else
            control = new Control(parent, name);
        control->Widget().setGeometry(left, top, width, height);
        return control;
    }

    TLabel* Caption(QWidget* parent, const char* name, int left, int top,
                    const char* caption) const {
        auto* label = new TLabel(parent, name);
        label->Widget().move(left, top);
        label->SetCaption(caption);
        return label;
    }

    // Ties a caption to the control it names, for screen readers: the two are each other's
    // label and labelled control, and the control has a name that reads well aloud, in
    // words with its unit ("RPM" alone is heard as three letters).
    // (Qt names a drop-down list by its current item; its caption's spoken name is what
    // says what the list chooses.)
    static void Label(TLabel* caption, QWidget& control, const char* spoken) {
        control.setAccessibleName(spoken);
        caption->Widget().setAccessibleName(spoken);
        caption->Widget().setBuddy(&control);
    }

    TEdit* NumberField(QWidget* parent, const char* name, int left, int top, int width,
                       const std::string& text, TLabel* caption, const char* spoken) const {
        auto* field = Place<TEdit>(parent, name, left, top, width, 21);
        field->SetText(text); // no handler is bound yet
        Label(caption, field->Widget(), spoken);
        return field;
    }

    template <class Button>
    Button* Option(QWidget* parent, const char* name, int left, int top, int width,
                   const char* text) const {
        auto* button = Place<Button>(parent, name, left, top, width, 17);
        button->Widget().setText(text);
        // The layout's widths were measured for another font: never clip the caption.
        button->Widget().resize(std::max(width, button->Widget().sizeHint().width()), 17);
        return button;
    }

    // A drop-down list; with a caption, screen readers announce what it chooses
    // ("Material, Aluminium cast AlSi7") rather than the current item alone.
    TComboBox* List(QWidget* parent, const char* name, int left, int top, int width,
                    const char* text, TLabel* caption = nullptr,
                    const char* spoken = nullptr) const {
        auto* box = Place<TComboBox>(parent, name, left, top, width, 21);
        box->SetText(text);
        if (caption) Label(caption, box->Widget(), spoken);
        return box;
    }
};

} // namespace

MainWindow::MainWindow(TApplication& owner) : TForm(owner, "Form1"), app_(owner) {
    LoadLayout();
}

MainWindow::~MainWindow() = default;

char MainWindow::DecimalSeparator() const {
    return App().DecimalSeparator();
}

std::string MainWindow::FixDecimalSeparator(std::string text) const {
    return ::FixDecimalSeparator(std::move(text), DecimalSeparator());
}

void MainWindow::LoadLayout() {
    setWindowTitle("Feedwright");
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    SetBounds(1084, 126, 356, 336);
    const Builder layout{App()};

    spindleSpeedCaption = layout.Caption(this, "Label1", 8, 16, "RPM");
    cuttingSpeedCaption = layout.Caption(this, "Label2", 8, 56, "VC Cutting speed (M/min)");
    tableFeedCaption = layout.Caption(this, "Label3", 8, 96, "VF Feed speed (mm/min)");
    teethCaption = layout.Caption(this, "Label5", 208, 56, "Number of teeth");
    diameterCaption = layout.Caption(this, "Label6", 208, 16, "Diameter (mm)");
    feedPerToothCaption = layout.Caption(this, "Label4", 208, 96, "Feed per tooth (mm)");
    spindleSpeedField = layout.NumberField(this, "E_nRPM", 8, 32, 57, "3000", spindleSpeedCaption,
                                           "Spindle speed n, per minute");
    cuttingSpeedField = layout.NumberField(this, "E_VC", 8, 72, 57, "200", cuttingSpeedCaption,
                                           "Cutting speed vc, metres per minute");
    tableFeedField = layout.NumberField(this, "E_VF", 8, 112, 57, "100", tableFeedCaption,
                                        "Table feed vf, millimetres per minute");
    teethField =
        layout.NumberField(this, "E_Z", 208, 72, 49, "4", teethCaption, "Number of teeth z");
    diameterField = layout.NumberField(this, "E_Dia", 208, 32, 49, "10", diameterCaption,
                                       "Diameter D, millimetres");
    // Written in the user's notation, so that a user whose separator is "." does not
    // start with a field that fails to read.
    feedPerToothField = layout.NumberField(this, "E_FZ", 208, 112, 49, FixDecimalSeparator("0,01"),
                                           feedPerToothCaption, "Feed per tooth fz, millimetres");
    fixedCuttingSpeedOption =
        layout.Option<TRadioButton>(this, "RadioButton4", 72, 72, 113, "Fixed Cutting Speed");
    fixedCuttingSpeedOption->SetChecked(true);
    fixedSpindleSpeedOption =
        layout.Option<TRadioButton>(this, "RadioButton5", 72, 32, 73, "Fixed RPM");
    // The pair says what a new diameter leaves alone; heard without the layout around it.
    fixedCuttingSpeedOption->Widget().setAccessibleName(
        "Hold the cutting speed: a new diameter moves the spindle speed");
    fixedSpindleSpeedOption->Widget().setAccessibleName(
        "Hold the spindle speed: a new diameter moves the cutting speed");
    stayOnTopBox = layout.Option<TCheckBox>(this, "CheckBox1", 8, 0, 73, "Stay on top");
    stayOnTopBox->Widget().setFocusPolicy(Qt::ClickFocus);
    discoverToolsButton = layout.Place<TButton>(this, "Button1", 112, 32, 75, 25);
    discoverToolsButton->Widget().setText("Button1");
    discoverToolsButton->Widget().hide();
    toolFrame = layout.Place<TGroupBox>(this, "GB_Tool", 8, 144, 321, 145);
    toolFrame->Widget().setTitle("Tool Select");
    materialCaption = layout.Caption(&toolFrame->Widget(), "L_Material", 8, 56, "Material");
    toolCaption = layout.Caption(&toolFrame->Widget(), "L_Tool", 8, 16, "Tool Name");
    sizeCaption = layout.Caption(&toolFrame->Widget(), "L_Size", 8, 96, "Size");
    toolTeethLabel = layout.Caption(&toolFrame->Widget(), "L_Teeth", 80, 16, "L_Teeth");
    materialList = layout.List(&toolFrame->Widget(), "CB_Material", 8, 72, 305, "Select Tool",
                               materialCaption, "Work material");
    toolList = layout.List(&toolFrame->Widget(), "CB_Tool_Name", 8, 32, 305, "CB_Tool_Name",
                           toolCaption, "Tool");
    sizeList = layout.List(&toolFrame->Widget(), "CB_Size", 8, 112, 81, "Select Tool", sizeCaption,
                           "Size, diameter in millimetres");
    cutTypeFrame = layout.Place<TGroupBox>(this, "GroupBox1", 144, 144, 185, 105);
    cutTypeFrame->Widget().setTitle("Cut Type");
    cutTypeFrame->Widget().hide();
    depthOfCutLabel = layout.Caption(&cutTypeFrame->Widget(), "L_AP", 7, 56, "L_AP");
    widthOfCutLabel = layout.Caption(&cutTypeFrame->Widget(), "L_AE", 7, 72, "L_AE");
    cutTypeList = layout.List(&cutTypeFrame->Widget(), "CB_CutType", 8, 20, 145, "CB_CutType");
    limitValuesBox = layout.Option<TCheckBox>(this, "CheckBox2", 104, 0, 97, "Limit Values");
    limitValuesBox->Widget().hide();

    announcer = new Announcer(*this);

    // Tab order; the checked radio button is its group's stop.
    QWidget* order[] = {&fixedCuttingSpeedOption->Widget(),
                        &spindleSpeedField->Widget(),
                        &cuttingSpeedField->Widget(),
                        &tableFeedField->Widget(),
                        &diameterField->Widget(),
                        &teethField->Widget(),
                        &feedPerToothField->Widget(),
                        &fixedSpindleSpeedOption->Widget(),
                        &discoverToolsButton->Widget(),
                        &toolList->Widget(),
                        &materialList->Widget(),
                        &sizeList->Widget(),
                        &cutTypeList->Widget(),
                        &limitValuesBox->Widget()};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    OnCreate = Bind(this, &MainWindow::windowCreated);
    for (TEdit* field :
         {spindleSpeedField, cuttingSpeedField, tableFeedField, diameterField, feedPerToothField})
        field->OnKeyPress = Bind(this, &MainWindow::numberFieldKeyPressed);
    teethField->OnKeyPress = Bind(this, &MainWindow::teethKeyPressed);
    for (TEdit* field : {spindleSpeedField, cuttingSpeedField, tableFeedField, teethField,
                         diameterField, feedPerToothField})
        field->OnKeyUp = Bind(this, &MainWindow::numberFieldKeyReleased);
    diameterField->OnChange = Bind(this, &MainWindow::diameterEdited);
    spindleSpeedField->OnChange = Bind(this, &MainWindow::spindleSpeedEdited);
    stayOnTopBox->OnClick = Bind(this, &MainWindow::stayOnTopClicked);
    fixedCuttingSpeedOption->OnClick = Bind(this, &MainWindow::fixedCuttingSpeedClicked);
    fixedSpindleSpeedOption->OnClick = Bind(this, &MainWindow::fixedSpindleSpeedClicked);
    discoverToolsButton->OnClick = Bind(this, &MainWindow::discoverToolsClicked);
    toolList->OnSelect = Bind(this, &MainWindow::toolPicked);
    materialList->OnSelect = Bind(this, &MainWindow::materialPicked);
    sizeList->OnSelect = Bind(this, &MainWindow::sizePicked);
    // The box takes no focus from Tab (as the layout has it), so it has a key of its own.
    auto* stayOnTopKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    QObject::connect(stayOnTopKey, &QShortcut::activated, this,
                     [this] { App().Dispatch([this] { toggleStayOnTop(); }); });
}
