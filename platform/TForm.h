// A top-level window. Its controls are children in the Qt sense: the window owns them
// and destroys them with itself.
#pragma once

#include "platform/Events.h"
#include "platform/TObject.h"

#include <QWidget>

class TApplication;

enum TFormStyle { fsNormal, fsStayOnTop };

class TForm : public QWidget, public TComponent {
  public:
    TForm(TApplication& owner, std::string name);

    TApplication& App() const { return app_; }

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
    TApplication& app_;
    TFormStyle style_ = fsNormal;
};
