// The small controls: constructors that turn the user's actions into events, each
// with its application reporting any error of a handler; the drop-down list's text
// part; and the frame's drawing.
#include "platform/TButton.h"
#include "platform/TCheckBox.h"
#include "platform/TComboBox.h"
#include "platform/TGroupBox.h"
#include "platform/TRadioButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QStyle>

#include <algorithm>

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

namespace {

// The text part of a drop-down list. Qt gives an editable list a completer at once; this
// one gets the same completer when it first takes the focus, before which nobody can
// type into it, so that start-up does not pay for four of them.
class ListText final : public QLineEdit {
  public:
    explicit ListText(QComboBox& list) : QLineEdit(&list), list_(list) {}

  protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (completer()) return;
        auto* completion = new QCompleter(list_.model(), this);
        completion->setCaseSensitivity(Qt::CaseInsensitive);
        completion->setCompletionMode(QCompleter::InlineCompletion);
        completion->setCompletionColumn(list_.modelColumn());
        list_.setCompleter(completion);
        completion->setWidget(this); // where the focus-in above would have put it
    }

  private:
    QComboBox& list_;
};

// Held by a text part while QComboBox takes it, which then builds no completer of its own.
QCompleter* CompleterToCome() {
    static QPointer<QCompleter> placeholder;
    if (!placeholder) placeholder = new QCompleter(qApp);
    return placeholder;
}

} // namespace

TComboBox::TComboBox(QWidget* parent, std::string name, EventDispatcher& events)
    : QComboBox(parent), TControl(*this, std::move(name), events) {
    // Editable, as setEditable(true) makes it, less the drop-down's container, which Qt
    // then builds at the first drop-down, and the completer (see ListText).
    auto* text = new ListText(*this);
    text->setPalette(palette());
    text->setCompleter(CompleterToCome());
    setLineEdit(text);
    text->setCompleter(nullptr);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::activated, this, [this] {
        ShowFromStart();
        Raise(OnSelect, this);
    });
}

void TComboBox::SetItemIndex(int index) {
    setCurrentIndex(index);
    ShowFromStart();
}

// A long name shows its start, where names begin to differ, not its end.
void TComboBox::ShowFromStart() {
    if (lineEdit() && !lineEdit()->hasFocus()) lineEdit()->setCursorPosition(0);
}

// Measured when the list drops down, never at start-up: the widest item, within the
// screen the list opens on.
void TComboBox::showPopup() {
    QAbstractItemView* items = view();
    items->setTextElideMode(Qt::ElideRight);
    int widest = 0;
    const QFontMetrics metrics(items->font());
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
    const int margins = 4 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                        style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect();
    const int room = screen.isValid() ? screen.width() : widest + margins;
    items->setMinimumWidth(std::min(widest + margins, room));
    QComboBox::showPopup();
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
    painter.drawRoundedRect(QRectF(0.5, kLineTop + 0.5, width() - 1, height() - kLineTop - 1), 2,
                            2);
    // The caption on the window's colour, hiding the line behind it.
    const QString caption = title();
    const QRect label(kCaptionLeft, 0,
                      fontMetrics().horizontalAdvance(caption) + 2 * kCaptionPadding,
                      fontMetrics().height());
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(label, palette().color(QPalette::Window));
    style()->drawItemText(&painter, label.adjusted(kCaptionPadding, 0, -kCaptionPadding, 0),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, palette(),
                          isEnabled(), caption, QPalette::WindowText);
}
