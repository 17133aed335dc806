// The window's six fields as the window tests read and fill them.
#pragma once

#include "WindowHarness.h"

#include <QLineEdit>
#include <QList>
#include <QRect>
#include <QString>

namespace window_fields {

using Texts = QList<QString>; // spindleSpeedField, cuttingSpeedField, tableFeedField, teethField,
                              // diameterField, feedPerToothField

inline Texts FieldTexts(const MainWindow* f) {
    return {f->spindleSpeedField->Widget().text(), f->cuttingSpeedField->Widget().text(),
            f->tableFeedField->Widget().text(),    f->teethField->Widget().text(),
            f->diameterField->Widget().text(),     f->feedPerToothField->Widget().text()};
}

inline void PutAll(MainWindow* f, const Texts& texts) {
    TEdit* fields[] = {f->spindleSpeedField, f->cuttingSpeedField, f->tableFeedField,
                       f->teethField,        f->diameterField,     f->feedPerToothField};
    for (int i = 0; i < 6; ++i)
        WindowHarness::Put(fields[i], texts[i].toStdString());
}

inline TEdit* FieldNamed(MainWindow* f, const QString& name) {
    return TEdit::Of(f->Widget().findChild<QLineEdit*>(name));
}

// Where the caret is drawn, scrolling included: the text's left edge when the caret is
// at the start. (QLineEdit keeps cursorRect() to its subclasses.)
inline QRect CaretRect(const QLineEdit* field) {
    struct Peek : QLineEdit {
        using QLineEdit::cursorRect;
    };
    QRect (QLineEdit::*rect)() const = &Peek::cursorRect;
    return (field->*rect)();
}

} // namespace window_fields
