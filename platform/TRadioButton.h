// A radio button; the ones with the same parent form one group. OnClick runs only when
// the button becomes checked, not when it is clicked while already checked; errors are
// reported, not passed on.
#pragma once

#include "platform/Events.h"
#include "platform/TObject.h"

#include <QRadioButton>

class TRadioButton : private QRadioButton, public TControl {
  public:
    // The Qt widget, for layout, tests and accessibility; the control's own
    // vocabulary is what follows.
    QRadioButton& Widget() { return *this; }
    const QRadioButton& Widget() const { return *this; }

    TRadioButton(QWidget* parent, std::string name, EventDispatcher& events);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    TNotifyEvent OnClick;
};
