// Constructors of the small controls: each takes its layout name as Qt object name and
// turns the user's actions into its events, reporting any error of a handler.
#include "platform/TButton.h"
#include "platform/TCheckBox.h"
#include "platform/TComboBox.h"
#include "platform/TForm.h"
#include "platform/TRadioButton.h"

#include "platform/TApplication.h"
#include "tools/TStringList.h"

namespace {

void Report(QWidget* control, const TNotifyEvent& handler, TObject* sender) {
    if (handler) static_cast<TForm*>(control->window())->App().Dispatch([&] { handler(sender); });
}

} // namespace

TButton::TButton(QWidget* parent, std::string name)
    : QPushButton(parent), TComponent(std::move(name)) {
    setObjectName(QString::fromStdString(Name()));
    connect(this, &QPushButton::clicked, this, [this] { Report(this, OnClick, this); });
}

TCheckBox::TCheckBox(QWidget* parent, std::string name)
    : QCheckBox(parent), TComponent(std::move(name)) {
    setObjectName(QString::fromStdString(Name()));
    connect(this, &QCheckBox::toggled, this, [this] { Report(this, OnClick, this); });
}

TRadioButton::TRadioButton(QWidget* parent, std::string name)
    : QRadioButton(parent), TComponent(std::move(name)) {
    setObjectName(QString::fromStdString(Name()));
    connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked) Report(this, OnClick, this);
    });
}

TComboBox::TComboBox(QWidget* parent, std::string name)
    : QComboBox(parent), TComponent(std::move(name)) {
    setObjectName(QString::fromStdString(Name()));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this] { Report(this, OnSelect, this); });
}

void TComboBox::SetItems(const TStringList& items) {
    QStringList list;
    list.reserve(items.Count());
    for (int i = 0; i < items.Count(); ++i)
        list << QString::fromStdString(items[i]);
    clear();
    addItems(list);
}

void TComboBox::Clear() {
    clear();
    clearEditText();
}
