// The baselines for start-up, each ending at its first frame on screen:
//   (no option)  the smallest Qt Widgets program, one empty window;
//   --label      the window shows one line of text, which is what loads Qt's font and
//                text-layout machinery;
//   --controls   the controls Feedwright's window shows, with its texts, positions and
//                font, made the plain Qt way (line edits, radio buttons, a check box, a
//                group box of captions and editable drop-down lists): what Qt itself
//                needs to show that window, without any of Feedwright's own work.
#include "bench/FirstFrame.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <cstring>

namespace {

struct Text {
    int left, top;
    const char* text;
};

void AddCaptions(QWidget& parent, std::initializer_list<Text> captions) {
    for (const Text& caption : captions) {
        auto* label = new QLabel(caption.text, &parent);
        label->move(caption.left, caption.top);
        label->adjustSize();
    }
}

void AddControls(QWidget& window) {
    QFont font = window.font();
    font.setPixelSize(11);
    window.setFont(font);
    window.resize(356, 336);
    AddCaptions(window, {{8, 16, "RPM"},
                         {8, 56, "VC Cutting speed (M/min)"},
                         {8, 96, "VF Feed speed (mm/min)"},
                         {208, 56, "Number of teeth"},
                         {208, 16, "Diameter (mm)"},
                         {208, 96, "Feed per tooth (mm)"}});
    for (const Text& field : {Text{8, 32, "3000"}, Text{8, 72, "200"}, Text{8, 112, "100"}})
        (new QLineEdit(field.text, &window))->setGeometry(field.left, field.top, 57, 21);
    for (const Text& field : {Text{208, 72, "4"}, Text{208, 32, "10"}, Text{208, 112, "0,01"}})
        (new QLineEdit(field.text, &window))->setGeometry(field.left, field.top, 49, 21);
    auto* held = new QRadioButton("Fixed Cutting Speed", &window);
    held->setGeometry(72, 72, 113, 17);
    held->setChecked(true);
    (new QRadioButton("Fixed RPM", &window))->setGeometry(72, 32, 73, 17);
    (new QCheckBox("Stay on top", &window))->setGeometry(8, 0, 73, 17);
    auto* tools = new QGroupBox("Tool Select", &window);
    tools->setGeometry(8, 144, 321, 145);
    AddCaptions(*tools,
                {{8, 56, "Material"}, {8, 16, "Tool Name"}, {8, 96, "Size"}, {80, 16, "L_Teeth"}});
    const struct {
        int top, width;
        const char* text;
    } lists[] = {{72, 305, "Select Tool"}, {32, 305, ""}, {112, 81, "Select Tool"}};
    for (const auto& list : lists) {
        auto* box = new QComboBox(tools);
        box->setEditable(true);
        box->setGeometry(8, list.top, list.width, 21);
        box->setEditText(list.text);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication qt(argc, argv);
    QuitAfterFirstFrame firstFrame(qt);
    QWidget window;
    window.resize(348, 302);
    const char* option = argc > 1 ? argv[1] : "";
    if (std::strcmp(option, "--label") == 0) (new QLabel("RPM", &window))->move(8, 16);
    if (std::strcmp(option, "--controls") == 0) AddControls(window);
    window.show();
    QApplication::exec();
    return 0;
}
