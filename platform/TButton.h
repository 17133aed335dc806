// A push button. Click() runs OnClick at once, even while the button is hidden;
// exceptions pass on to the caller. A click by the user is reported instead.
#pragma once

#include "platform/Events.h"
#include "platform/TObject.h"

#include <QPushButton>

class TButton : private QPushButton, public TControl {
  public:
    // The Qt widget, for layout, tests and accessibility; the control's own
    // vocabulary is what follows.
    QPushButton& Widget() { return *this; }
    const QPushButton& Widget() const { return *this; }

    TButton(QWidget* parent, std::string name, EventDispatcher& events);
    TNotifyEvent OnClick;
    void Click() {
        if (OnClick) OnClick(this);
    }
};
