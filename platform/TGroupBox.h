// A titled frame around other controls.
#pragma once

#include "platform/TObject.h"

#include <QGroupBox>

class TGroupBox : public QGroupBox, public TComponent {
  public:
    TGroupBox(QWidget* parent, std::string name)
        : QGroupBox(parent), TComponent(*this, std::move(name)) {}
};
