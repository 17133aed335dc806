// A top-level window. Its controls are children in the Qt sense: the window owns them
// and destroys them with itself. The window and its controls report the errors of
// their handlers through the dispatcher given at construction (the application).
#pragma once

#include "platform/Events.h"
#include "platform/TObject.h"

#include <QWidget>

enum TFormStyle { fsNormal, fsStayOnTop };

// The window's own code (a form's layout and handlers) uses its widget directly; others
// reach it through Widget().
class TForm : protected QWidget, public TControl {
  public:
    TForm(EventDispatcher& events, std::string name);

    // The Qt widget, for layout, tests and accessibility.
    QWidget& Widget() { return *this; }
    const QWidget& Widget() const { return *this; }

    // Runs after the whole object is constructed; any exception of OnCreate is
    // reported and construction goes on.
    TNotifyEvent OnCreate;
    void AfterConstruction();

    // The window's outer frame: position and size including title bar and border.
    void SetBounds(int left, int top, int width, int height);

    // Stay on top, or an ordinary window again. Position, size and every control's
    // state stay as they are.
    TFormStyle FormStyle() const { return style_; }
    void SetFormStyle(TFormStyle style);

    // Shows the window; from then on every edit field has its window.
    void Show();

  private:
    TFormStyle style_ = fsNormal;
};
