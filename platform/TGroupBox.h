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
        : QGroupBox(parent), TComponent(*this, std::move(name)) {}

  private:
    // Qt's styles put the caption above the frame and the frame line where the first row
    // of children sits, so the frame draws itself. (A style sheet would do the same, but
    // puts every child of the frame through the style-sheet engine, which costs start-up
    // time and memory.)
    void paintEvent(QPaintEvent*) override;
    static constexpr int kLineTop = 6;     // the frame line's row, through the caption
    static constexpr int kCaptionLeft = 6; // where the caption's background starts
    static constexpr int kCaptionPadding = 2;
};
