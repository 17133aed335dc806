// A check box. OnClick runs after every change of the checked state (a click, the
// space bar, or SetChecked from code); errors are reported, not passed on.
#pragma once

#include "platform/Events.h"
#include "platform/TObject.h"

#include <QCheckBox>

class TCheckBox : public QCheckBox, public TControl {
  public:
    TCheckBox(QWidget* parent, std::string name, EventDispatcher& events);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked) { setChecked(checked); }
    TNotifyEvent OnClick;
};
