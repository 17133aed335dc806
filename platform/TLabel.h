// A caption that sizes itself to its text. Captions are plain text, never markup.
#pragma once

#include "platform/TObject.h"

#include <QLabel>

class TLabel : public QLabel, public TComponent {
  public:
    TLabel(QWidget* parent, std::string name) : QLabel(parent), TComponent(*this, std::move(name)) {
        setTextFormat(Qt::PlainText);
    }
    std::string Caption() const { return text().toStdString(); }
    void SetCaption(const std::string& caption) {
        setText(QString::fromStdString(caption));
        adjustSize();
    }
};
