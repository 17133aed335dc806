// The application object: title, the one decimal-separator setting, form creation,
// the message loop, the exception display and the beep.
//
// The application is no global: the main window is given its application when it is
// created (the one global is the main window itself, `mainWindow` in app/window/MainWindow.h,
// which the program's entry point sets). Tests make their own TApplication and replace
// the display and the beep with recorders.
#pragma once

#include "platform/TObject.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Exception;
class TForm;

class TApplication final : public EventDispatcher {
  public:
    // Shows a message box; takes the caption and the text.
    using ExceptionDisplay =
        std::function<void(const std::string& caption, const std::string& text)>;
    // Sounds a beep; takes the kind of beep (0: the system's default).
    using Beeper = std::function<void(unsigned type)>;

    explicit TApplication(char decimalSeparator = '.');
    ~TApplication();

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }

    // The user's decimal separator, shared by every conversion of the program.
    char DecimalSeparator() const { return decimalSeparator_; }
    void SetDecimalSeparator(char sep) { decimalSeparator_ = sep; }

    // Creates the window; `ref` points to it once it is built, before its creation event
    // runs. When construction throws, `ref` stays null and the exception passes on. The
    // first form created becomes the main window.
    template <class Form> void CreateForm(Form*& ref) {
        ref = nullptr;
        auto form = std::make_unique<Form>(*this);
        ref = form.get();
        AdoptForm(std::move(form));
    }

    // Shows the main window and dispatches events until it closes.
    void Run();
    // Dispatches every waiting event and returns without waiting for new ones.
    void ProcessMessages();

    // The exception display: a modal message box with the title as caption, the error
    // icon, one OK button and the message, with "." appended when the message is not
    // empty and its last character sorts after ".". Texts are shown as plain text.
    void ShowException(const Exception& e);
    // Reports an exception caught at an event: Exception by its message, anything
    // else with an empty message.
    void HandleException(std::exception_ptr e);
    // Runs `handler`, reporting whatever it throws; for handlers started by events.
    void Dispatch(const std::function<void()>& handler) override;

    void SetExceptionDisplay(ExceptionDisplay display) { display_ = std::move(display); }

    // The system's beep (0: the default sound).
    void MessageBeep(unsigned type) { beep_(type); }
    void SetBeeper(Beeper beep) { beep_ = std::move(beep); }

    // "Invalid input." from "Invalid input"; "Done!" stays.
    static std::string WithFullStop(std::string message);
    // A text as the message box shows it: beyond kLongestShown characters the middle
    // gives way to " ... ", so that a pasted megabyte in a field cannot freeze the
    // window while the box lays it out. Both ends stay readable.
    static constexpr size_t kLongestShown = 1000;
    static std::string ShortenForDisplay(const std::string& text);

  private:
    void AdoptForm(std::unique_ptr<TForm> form);

    std::string title_;
    char decimalSeparator_;
    ExceptionDisplay display_;
    Beeper beep_;
    std::vector<std::unique_ptr<TForm>> forms_; // destroyed with the application object
    TForm* mainForm_ = nullptr;
};
