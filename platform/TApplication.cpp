/*
 * Owns the forms and turns exceptions from event handlers into one displayed message. Dispatch
 * catches, HandleException sorts by type, and ShowException adds the title and full stop before
 * calling display_. The display and beep are replaceable functions, by default a modal Qt box and
 * Qt's beep. Run returns at once unless a form was adopted first.
 */
#include "platform/TApplication.h"

#include "errors/Exceptions.h"
#include "platform/TForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

namespace {

void ShowMessageBox(const std::string& caption, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(caption),
                    QString::fromStdString(TApplication::ShortenForDisplay(text)), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // file contents must never be read as markup
    // The message names a value, not its field ("'' is not a valid floating point
    // value"): a screen reader also hears the field, which still has the focus.
    if (const auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        field && !field->accessibleName().isEmpty())
        box.setAccessibleDescription(QStringLiteral("In the field ") + field->accessibleName());
    box.exec();
}

void SoundBeep(unsigned) {
    QApplication::beep();
}

} // namespace

TApplication::TApplication(char decimalSeparator)
    : decimalSeparator_(decimalSeparator), display_(ShowMessageBox), beep_(SoundBeep) {}

// Defined here, where TForm is complete, because destroying forms_ deletes the forms.
TApplication::~TApplication() = default;

void TApplication::AdoptForm(std::unique_ptr<TForm> form) {
    TForm* created = form.get();
    if (!mainForm_) mainForm_ = created;
    forms_.push_back(std::move(form));
    // Runs after the form is stored, so one whose creation event throws is still owned.
    created->AfterConstruction();
}

void TApplication::Run() {
    if (mainForm_) {
        mainForm_->Show();
        QApplication::exec();
    }
}

void TApplication::ProcessMessages() {
    QCoreApplication::processEvents();
}

std::string TApplication::WithFullStop(std::string message) {
    // The cast makes non-ASCII UTF-8 bytes sort above '.' (46), so they get a stop; '!' (33) does
    // not.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
    return message;
}

std::string TApplication::ShortenForDisplay(const std::string& text) {
    const QString whole = QString::fromStdString(text);
    if (whole.size() <= static_cast<qsizetype>(kLongestShown)) return text;
    const qsizetype half = static_cast<qsizetype>(kLongestShown) / 2;
    // Lengths count UTF-16 units: 1200 become 500 + 5 + 500 = 1005.
    return (whole.left(half) + " ... " + whole.right(half)).toStdString();
}

void TApplication::ShowException(const Exception& e) {
    display_(title_, WithFullStop(e.Message()));
}

void TApplication::HandleException(std::exception_ptr e) {
    try {
        // Rethrowing recovers the exception's type for the catches below; e must not be null.
        std::rethrow_exception(e);
    } catch (const Exception& error) {
        ShowException(error);
    } catch (...) {
        ShowException(Exception(""));
    }
}

void TApplication::Dispatch(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        HandleException(std::current_exception());
    }
}
