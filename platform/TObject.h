// Roots of the window's object model: every event names its sender as a TObject, every
// control carries the component name it has in the layout, and every control that has
// events runs their handlers through the one dispatcher of its application.
#pragma once

#include <QObject>

#include <functional>
#include <string>

class TObject {
  public:
    virtual ~TObject() = default;
};

// Runs the handler of an event and reports whatever it throws, so that the program goes
// on with the next event. The application object is the one implementation; tests
// observe what it reports through its display.
class EventDispatcher {
  public:
    virtual void Dispatch(const std::function<void()>& handler) = 0;

  protected:
    ~EventDispatcher() = default;
};

class TComponent : public TObject {
  public:
    // `self` is the Qt object of this component; it gets `name` as its object name, so
    // UI automation and screen readers find the control by its layout name ("E_VC").
    TComponent(QObject& self, std::string name) : name_(std::move(name)) {
        self.setObjectName(QString::fromStdString(name_));
    }
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
};

// A component with events: it knows, from its construction on, who runs its handlers.
class TControl : public TComponent {
  public:
    TControl(QObject& self, std::string name, EventDispatcher& events)
        : TComponent(self, std::move(name)), events_(events) {}

  protected:
    // Runs `handler` for one of this control's events, reporting what it throws.
    void Dispatch(const std::function<void()>& handler) const { events_.Dispatch(handler); }
    // Runs `handler(sender)` when one is bound, reporting what it throws.
    template <class Handler> void Raise(const Handler& handler, TObject* sender) const {
        if (handler) events_.Dispatch([&] { handler(sender); });
    }

  private:
    EventDispatcher& events_;
};
