// A caption that sizes itself to its text. Captions are plain text, never markup.
#pragma once

#include "platform/TObject.h"

#include <QLabel>

class TLabel : private QLabel, public TComponent {
  public:
    // The Qt widget, for layout, tests and accessibility; the control's own
    // vocabulary is what follows.
    QLabel& Widget() { return *this; }
    const QLabel& Widget() const { return *this; }

    TLabel(QWidget* parent, std::string name) : QLabel(parent), TComponent(*this, std::move(name)) {
        setTextFormat(Qt::PlainText);
    }
    std::string Caption() const { return text().toStdString(); }
    void SetCaption(const std::string& caption) {
        setText(QString::fromStdString(caption));
        adjustSize();
    }
};
