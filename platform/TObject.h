// Roots of the window's object model: every event names its sender as a TObject, and
// every control carries the component name it has in the layout.
#pragma once

#include <string>

class TObject {
  public:
    virtual ~TObject() = default;
};

class TComponent : public TObject {
  public:
    explicit TComponent(std::string name) : name_(std::move(name)) {}
    // The name in the layout ("E_VC"); also the Qt object name, so UI automation and
    // screen readers find the control by it.
    const std::string& Name() const { return name_; }

  private:
    std::string name_;
};
