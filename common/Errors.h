#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace marvessa {

// An expected failure of a transform. Its message is shown to the user as it
// stands: in the window's error box and on the command line's stderr. Anything
// else thrown out of a transform is a defect.
class OperationError : public std::exception {
  public:
    explicit OperationError(std::u16string message);

    const std::u16string& message() const noexcept { return message_; }
    // The message as UTF-8, for logs and the command line.
    const char* what() const noexcept override { return utf8_.c_str(); }

  private:
    std::u16string message_;
    std::string utf8_;
};

// A text that does not read as a number.
class ConversionError : public OperationError {
  public:
    using OperationError::OperationError;
};

// The AES module's own failure.
class AesError : public OperationError {
  public:
    using OperationError::OperationError;
};

// Bytes that are not text in the expected encoding.
class EncodingError : public OperationError {
  public:
    using OperationError::OperationError;
};

// Throws OperationError with a message written in UTF-8.
[[noreturn]] void ThrowError(std::string_view utf8Message);

// "'<text>' is not a valid integer value", the message of every failed number read.
std::u16string NotAnIntegerMessage(std::u16string_view text);

}  // namespace marvessa
