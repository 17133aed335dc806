// Constructors of the small controls: each turns the user's actions into its events and
// has its application report any error of a handler.
#include "platform/TButton.h"
#include "platform/TCheckBox.h"
#include "platform/TComboBox.h"

#include <QLineEdit>
#include "platform/TRadioButton.h"


TButton::TButton(QWidget* parent, std::string name, EventDispatcher& events)
    : QPushButton(parent), TControl(*this, std::move(name), events) {
    connect(this, &QPushButton::clicked, this, [this] { Raise(OnClick, this); });
}

TCheckBox::TCheckBox(QWidget* parent, std::string name, EventDispatcher& events)
    : QCheckBox(parent), TControl(*this, std::move(name), events) {
    connect(this, &QCheckBox::toggled, this, [this] { Raise(OnClick, this); });
}

TRadioButton::TRadioButton(QWidget* parent, std::string name, EventDispatcher& events)
    : QRadioButton(parent), TControl(*this, std::move(name), events) {
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) Raise(OnClick, this);
    });
}

TComboBox::TComboBox(QWidget* parent, std::string name, EventDispatcher& events)
    : QComboBox(parent), TControl(*this, std::move(name), events) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this] { Raise(OnSelect, this); });
}

void TComboBox::SetItems(const std::vector<std::string>& items) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items)
        list << QString::fromStdString(item);
    clear();
    addItems(list);
}

void TComboBox::Clear() {
    clear();
    clearEditText();
}

void TComboBox::SetText(const std::string& text) {
    setEditText(QString::fromStdString(text));
    if (lineEdit()) lineEdit()->setCursorPosition(0);
}
