// A check box. OnClick runs after every change of the checked state (a click, the
// space bar, or SetChecked from code); errors are reported, not passed on.
#pragma once

#include "platform/Events.h"
#include "platform/TObject.h"

#include <QCheckBox>

class TCheckBox : private QCheckBox, public TControl {
  public:
    // The Qt widget, for layout, tests and accessibility; the control's own
    // vocabulary is what follows.
    QCheckBox& Widget() { return *this; }
    const QCheckBox& Widget() const { return *this; }

    TCheckBox(QWidget* parent, std::string name, EventDispatcher& events);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    TNotifyEvent OnClick;
};
