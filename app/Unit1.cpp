// The main window's layout: controls, positions, captions, initial texts, tab order
// and the handlers bound to their events. Loading it runs no handler.
#include "app/Unit1.h"

#include "numeric/NumberText.h"
#include "platform/TApplication.h"

#include <QFont>
#include <QShortcut>
#include <algorithm>
#include <type_traits>

TForm1* Form1 = nullptr;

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
                    const char* text, TLabel* caption = nullptr, const char* spoken = nullptr) const {
        auto* box = Place<TComboBox>(parent, name, left, top, width, 21);
        box->SetText(text);
        if (caption) Label(caption, box->Widget(), spoken);
        return box;
    }
};

} // namespace

TForm1::TForm1(TApplication& owner) : TForm(owner, "Form1"), app_(owner) {
    LoadLayout();
}

TForm1::~TForm1() = default;

char TForm1::DecimalSeparator() const {
    return App().DecimalSeparator();
}

std::string TForm1::FixDecimalSeparator(std::string text) const {
    return ::FixDecimalSeparator(std::move(text), DecimalSeparator());
}

void TForm1::LoadLayout() {
    setWindowTitle("Feedwright");
    QFont font = this->font();
    font.setPixelSize(11);
    setFont(font);
    SetBounds(1084, 126, 356, 336);
    const Builder layout{App()};

    SpindleSpeedCaption = layout.Caption(this, "Label1", 8, 16, "RPM");
    CuttingSpeedCaption = layout.Caption(this, "Label2", 8, 56, "VC Cutting speed (M/min)");
    TableFeedCaption = layout.Caption(this, "Label3", 8, 96, "VF Feed speed (mm/min)");
    TeethCaption = layout.Caption(this, "Label5", 208, 56, "Number of teeth");
    DiameterCaption = layout.Caption(this, "Label6", 208, 16, "Diameter (mm)");
    FeedPerToothCaption = layout.Caption(this, "Label4", 208, 96, "Feed per tooth (mm)");
    E_nRPM = layout.NumberField(this, "E_nRPM", 8, 32, 57, "3000", SpindleSpeedCaption, "Spindle speed n, per minute");
    E_VC = layout.NumberField(this, "E_VC", 8, 72, 57, "200", CuttingSpeedCaption,
                              "Cutting speed vc, metres per minute");
    E_VF = layout.NumberField(this, "E_VF", 8, 112, 57, "100", TableFeedCaption,
                              "Table feed vf, millimetres per minute");
    E_Z = layout.NumberField(this, "E_Z", 208, 72, 49, "4", TeethCaption, "Number of teeth z");
    E_Dia = layout.NumberField(this, "E_Dia", 208, 32, 49, "10", DiameterCaption, "Diameter D, millimetres");
    // Written in the user's notation, so that a user whose separator is "." does not
    // start with a field that fails to read.
    E_FZ = layout.NumberField(this, "E_FZ", 208, 112, 49, FixDecimalSeparator("0,01"), FeedPerToothCaption,
                              "Feed per tooth fz, millimetres");
    FixedCuttingSpeed =
        layout.Option<TRadioButton>(this, "RadioButton4", 72, 72, 113, "Fixed Cutting Speed");
    FixedCuttingSpeed->SetChecked(true);
    FixedSpindleSpeed = layout.Option<TRadioButton>(this, "RadioButton5", 72, 32, 73, "Fixed RPM");
    // The pair says what a new diameter leaves alone; heard without the layout around it.
    FixedCuttingSpeed->Widget().setAccessibleName("Hold the cutting speed: a new diameter moves the spindle speed");
    FixedSpindleSpeed->Widget().setAccessibleName("Hold the spindle speed: a new diameter moves the cutting speed");
    StayOnTop = layout.Option<TCheckBox>(this, "CheckBox1", 8, 0, 73, "Stay on top");
    StayOnTop->Widget().setFocusPolicy(Qt::ClickFocus);
    DiscoverToolsButton = layout.Place<TButton>(this, "Button1", 112, 32, 75, 25);
    DiscoverToolsButton->Widget().setText("Button1");
    DiscoverToolsButton->Widget().hide();
    GB_Tool = layout.Place<TGroupBox>(this, "GB_Tool", 8, 144, 321, 145);
    GB_Tool->Widget().setTitle("Tool Select");
    L_Material = layout.Caption(&GB_Tool->Widget(), "L_Material", 8, 56, "Material");
    L_Tool = layout.Caption(&GB_Tool->Widget(), "L_Tool", 8, 16, "Tool Name");
    L_Size = layout.Caption(&GB_Tool->Widget(), "L_Size", 8, 96, "Size");
    L_Teeth = layout.Caption(&GB_Tool->Widget(), "L_Teeth", 80, 16, "L_Teeth");
    CB_Material = layout.List(&GB_Tool->Widget(), "CB_Material", 8, 72, 305, "Select Tool", L_Material,
                              "Work material");
    CB_Tool_Name = layout.List(&GB_Tool->Widget(), "CB_Tool_Name", 8, 32, 305, "CB_Tool_Name", L_Tool, "Tool");
    CB_Size = layout.List(&GB_Tool->Widget(), "CB_Size", 8, 112, 81, "Select Tool", L_Size,
                          "Size, diameter in millimetres");
    CutTypeFrame = layout.Place<TGroupBox>(this, "GroupBox1", 144, 144, 185, 105);
    CutTypeFrame->Widget().setTitle("Cut Type");
    CutTypeFrame->Widget().hide();
    L_AP = layout.Caption(&CutTypeFrame->Widget(), "L_AP", 7, 56, "L_AP");
    L_AE = layout.Caption(&CutTypeFrame->Widget(), "L_AE", 7, 72, "L_AE");
    CB_CutType = layout.List(&CutTypeFrame->Widget(), "CB_CutType", 8, 20, 145, "CB_CutType");
    LimitValues = layout.Option<TCheckBox>(this, "CheckBox2", 104, 0, 97, "Limit Values");
    LimitValues->Widget().hide();

    Announcements = new Announcer(*this);

    // Tab order; the checked radio button is its group's stop.
    QWidget* order[] = {&FixedCuttingSpeed->Widget(), &E_nRPM->Widget(), &E_VC->Widget(),
                        &E_VF->Widget(), &E_Dia->Widget(), &E_Z->Widget(), &E_FZ->Widget(),
                        &FixedSpindleSpeed->Widget(), &DiscoverToolsButton->Widget(),
                        &CB_Tool_Name->Widget(), &CB_Material->Widget(), &CB_Size->Widget(),
                        &CB_CutType->Widget(), &LimitValues->Widget()};
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    OnCreate = Bind(this, &TForm1::FormCreate);
    for (TEdit* field : {E_nRPM, E_VC, E_VF, E_Dia, E_FZ})
        field->OnKeyPress = Bind(this, &TForm1::NumberFieldKeyPress);
    E_Z->OnKeyPress = Bind(this, &TForm1::TeethKeyPress);
    for (TEdit* field : {E_nRPM, E_VC, E_VF, E_Z, E_Dia, E_FZ})
        field->OnKeyUp = Bind(this, &TForm1::NumberFieldKeyUp);
    E_Dia->OnChange = Bind(this, &TForm1::E_DiaChange);
    E_nRPM->OnChange = Bind(this, &TForm1::E_nRPMChange);
    StayOnTop->OnClick = Bind(this, &TForm1::StayOnTopClick);
    FixedCuttingSpeed->OnClick = Bind(this, &TForm1::FixedCuttingSpeedClick);
    FixedSpindleSpeed->OnClick = Bind(this, &TForm1::FixedSpindleSpeedClick);
    DiscoverToolsButton->OnClick = Bind(this, &TForm1::DiscoverToolsClick);
    CB_Tool_Name->OnSelect = Bind(this, &TForm1::CB_Tool_NameSelect);
    CB_Material->OnSelect = Bind(this, &TForm1::CB_MaterialSelect);
    CB_Size->OnSelect = Bind(this, &TForm1::CB_SizeSelect);
    // The box takes no focus from Tab (as the layout has it), so it has a key of its own.
    auto* stayOnTopKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this);
    QObject::connect(stayOnTopKey, &QShortcut::activated, this,
                     [this] { App().Dispatch([this] { ToggleStayOnTop(); }); });
}
