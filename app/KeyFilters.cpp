// Keystroke filters of the six number fields: they decide what a field receives.
#include "app/Unit1.h"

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
void TForm1::NumberFieldKeyPress(TObject* Sender, char& Key) {
    const char separator = DetectDecimalSeparator(DecimalSeparator());
    if (Key == '.' || Key == ',') {
        const auto* field = dynamic_cast<TEdit*>(Sender);
        const bool hasSeparator = field && field->Text().find(separator) != std::string::npos;
        Key = hasSeparator ? '\0' : separator;
    } else if (!(Key == kEnter || Key == kBackspace || IsDigit(Key))) {
        Key = '\0';
    }
}

// Teeth: whole numbers only; Enter computes the table feed and is not passed on.
void TForm1::TeethKeyPress(TObject*, char& Key) {
    if (Key == kEnter) {
        ComputeTableFeed();
        Key = '\0';
    } else if (!(Key == kBackspace || IsDigit(Key))) {
        Key = '\0';
    }
}
