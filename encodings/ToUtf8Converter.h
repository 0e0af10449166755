#pragma once

#include "common/Errors.h"
#include "common/Utf8.h"
#include "encodings/TextEncoding.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

class DoubleByteDecoder;
class StrictTextDecoder;

// Bytes that cannot become UTF-8 without loss: not text in the encoding, or
// a control code that marks binary data. `offset`: where the first such
// byte is, from the start of the input.
class UnconvertibleError : public EncodingError {
  public:
    enum class Reason { NotText, Binary };
    UnconvertibleError(Reason reason, uint64_t offset, TextEncoding encoding);

    Reason reason() const { return reason_; }
    uint64_t offset() const { return offset_; }

  private:
    Reason reason_;
    uint64_t offset_;
};

// Text of an encoding to UTF-8, a piece at a time, losslessly or not at all:
// throws UnconvertibleError at the first bytes that are not text in it or
// look binary. UTF-8 passes through as it is (a mark included), checked; the
// mark of UTF-16 is dropped.
class ToUtf8Converter {
  public:
    explicit ToUtf8Converter(TextEncoding from);
    ~ToUtf8Converter();
    ToUtf8Converter(const ToUtf8Converter&) = delete;
    ToUtf8Converter& operator=(const ToUtf8Converter&) = delete;

    void convert(std::string_view bytes, std::string& out);
    void finish(std::string& out);

  private:
    std::optional<uint64_t> binaryUnit(std::u16string_view units) const;
    // Throws for the first offending byte, if there is one.
    void throwFirst(std::optional<uint64_t> notText, std::optional<uint64_t> binary) const;

    TextEncoding from_;
    std::unique_ptr<DoubleByteDecoder> doubleByte_;
    std::unique_ptr<StrictTextDecoder> decoder_;
    std::u16string units_;
    Utf8Encoder encoder_;
    uint64_t consumed_ = 0;
    uint64_t unitsSeen_ = 0;
    // The first bytes, as long as a byte-order mark: the units start after
    // the mark only when the text has one.
    std::string lead_;
};

// The whole-text form.
std::string ConvertToUtf8(std::string_view bytes, TextEncoding from);

}  // namespace marvessa
