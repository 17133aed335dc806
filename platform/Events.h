// Event types of the controls, and Bind() to attach a handler method of a window.
//   cuttingSpeedField->OnKeyUp = Bind(this, &MainWindow::numberFieldKeyReleased);
#pragma once

#include "platform/TObject.h"

#include <cstdint>
#include <functional>

enum TShiftStateFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = unsigned;

// Virtual key code of Enter, as the key-release event passes it.
inline constexpr uint16_t VK_RETURN = 13;

using TNotifyEvent = std::function<void(TObject* Sender)>;
// Key is the typed 8-bit character; the handler may replace it, or set it to '\0' to
// discard it before the field acts on it.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;
using TKeyEvent = std::function<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;

template <class Window, class... Args>
std::function<void(Args...)> Bind(Window* window, void (Window::*handler)(Args...)) {
    return [window, handler](Args... args) { (window->*handler)(args...); };
}
