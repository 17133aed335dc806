// Constructors of the small controls: each turns the user's actions into its events and
// has its application report any error of a handler.
#include "platform/TButton.h"
#include "platform/TCheckBox.h"
#include "platform/TComboBox.h"
#include "platform/TGroupBox.h"
#include "platform/TRadioButton.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyle>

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
    // Editable, as setEditable(true) makes it, less the drop-down's container, which Qt
    // then builds at the first drop-down rather than at start-up.
    auto* text = new QLineEdit(this);
    text->setPalette(palette());
    setLineEdit(text);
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

void TGroupBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Mid));
    // A 1-pixel line on the inside of the frame, its corners rounded by 2 pixels.
    painter.drawRoundedRect(QRectF(0.5, kLineTop + 0.5, width() - 1, height() - kLineTop - 1), 2, 2);
    // The caption on the window's colour, hiding the line behind it.
    const QString caption = title();
    const QRect label(kCaptionLeft, 0, fontMetrics().horizontalAdvance(caption) + 2 * kCaptionPadding,
                      fontMetrics().height());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(label, palette().color(QPalette::Window));
    style()->drawItemText(&painter, label.adjusted(kCaptionPadding, 0, -kCaptionPadding, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(), isEnabled(),
                          caption, QPalette::WindowText);
}
