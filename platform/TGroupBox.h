// A titled frame around other controls, drawn the classic way: the frame line runs
// through the middle of the caption, which sits on the top edge at the left, so that
// children placed from the frame's top-left corner (below the caption) sit inside it.
#pragma once

#include "platform/TObject.h"

#include <QGroupBox>

class TGroupBox : private QGroupBox, public TComponent {
  public:
    // The Qt widget, for layout, tests and accessibility; the control's own
    // vocabulary is what follows.
    QGroupBox& Widget() { return *this; }
    const QGroupBox& Widget() const { return *this; }

    TGroupBox(QWidget* parent, std::string name)
        : QGroupBox(parent), TComponent(*this, std::move(name)) {
        // Qt's styles put the caption above the frame and the frame line where the
        // first row of children sits.
        setStyleSheet(
            "QGroupBox { border: 1px solid palette(mid); border-radius: 2px;"
            " margin-top: 6px; }"
            "QGroupBox::title { subcontrol-origin: border; subcontrol-position: top left;"
            " left: 6px; top: -6px; padding: 0 2px; background-color: palette(window); }");
    }
};
