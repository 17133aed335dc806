// The program's errors. Every error is reported to the user by its message alone,
// so each class only fixes the message; the exception display adds the full stop.
#pragma once

#include <exception>
#include <string>
#include <string_view>

// Base of every error the program reports. Message() is shown as it stands.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

  private:
    std::string message_;
};

// A text that is not a number: "'abc' is not a valid floating point value".
class EConvertError : public Exception {
    using Exception::Exception;
};
inline std::string NotAFloatMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid floating point value";
}
inline std::string NotAnIntegerMessage(std::string_view text) {
    return "'" + std::string(text) + "' is not a valid integer value";
}

// A list item asked for outside the list: "List index out of bounds (3)".
class EStringListError : public Exception {
    using Exception::Exception;
};
inline std::string ListIndexMessage(long long index) {
    return "List index out of bounds (" + std::to_string(index) + ")";
}

// Floating-point failures. They replace infinities and NaNs: no such value ever
// reaches a field.
class EMathError : public Exception {
    using Exception::Exception;
};

class EZeroDivide : public EMathError {
  public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
  public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EOverflow : public EMathError {
  public:
    EOverflow() : EMathError("Floating point overflow") {}
};
