// Keystroke filters of the six number fields: they decide what a field receives.
#include "app/window/MainWindow.h"

#include "numeric/NumberText.h"

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr char kEnter = 13;
constexpr char kBackspace = 8;
} // namespace

// Decimal fields: digits, Enter and Backspace pass; a typed "." or "," becomes the
// user's separator, unless the field already holds one; everything else is dropped
// (signs, letters, the space, Ctrl shortcuts, characters beyond ASCII).
void MainWindow::numberFieldKeyPressed(TObject* sender, char& key) {
    const char separator = DetectDecimalSeparator(DecimalSeparator());
    if (key == '.' || key == ',') {
        const auto* field = dynamic_cast<TEdit*>(sender);
        const bool hasSeparator = field && field->Text().find(separator) != std::string::npos;
        key = hasSeparator ? '\0' : separator;
    } else if (!(key == kEnter || key == kBackspace || IsDigit(key))) {
        key = '\0';
    }
}

// Teeth: whole numbers only; Enter computes the table feed and is not passed on.
void MainWindow::teethKeyPressed(TObject*, char& key) {
    if (key == kEnter) {
        ComputeTableFeed();
        key = '\0';
    } else if (!(key == kBackspace || IsDigit(key))) {
        key = '\0';
    }
}
