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

// Bytes that cannot become UTF-8 without loss: not text in the encoding, a
// control code that marks binary data, or a code page's user-defined code,
// which reads as a private-use character no font shows. `offset`: where the
// first such byte is, from the start of the input.
class UnconvertibleError : public EncodingError {
  public:
    enum class Reason { NotText, Binary, PrivateUse };
    UnconvertibleError(Reason reason, uint64_t offset, TextEncoding encoding,
                       char32_t character = 0);

    Reason reason() const { return reason_; }
    uint64_t offset() const { return offset_; }
    // PrivateUse: the character the code reads as.
    char32_t character() const { return character_; }

  private:
    Reason reason_;
    uint64_t offset_;
    char32_t character_;
};

// Text of an encoding to UTF-8, a piece at a time, losslessly or not at all:
// throws UnconvertibleError at the first bytes that are not text in it or
// look binary. UTF-8 passes through as it is (a mark included), checked; the
// mark of UTF-16 is dropped. A code page's user-defined codes are refused
// unless `allowPrivateUse`.
class ToUtf8Converter {
  public:
    explicit ToUtf8Converter(TextEncoding from, bool allowPrivateUse = false);
    ~ToUtf8Converter();
    ToUtf8Converter(const ToUtf8Converter&) = delete;
    ToUtf8Converter& operator=(const ToUtf8Converter&) = delete;

    void convert(std::string_view bytes, std::string& out);
    void finish(std::string& out);

  private:
    // UTF-16 with a mark reads in the order the mark says, whichever order
    // was named ("UTF-16" names both): its decoder waits for the mark.
    void chooseByMark();
    void convertBytes(std::string_view bytes, std::string& out);

    std::optional<uint64_t> binaryUnit(std::u16string_view units) const;
    // Throws for the first offending byte, if there is one.
    void throwFirst(std::optional<uint64_t> notText, std::optional<uint64_t> binary) const;
    // The private-use character that stopped the decoder, or 0.
    char32_t privateUse() const;

    TextEncoding from_;
    bool allowPrivateUse_;
    bool awaitingMark_ = false;
    std::string beforeMark_;  // the bytes of a mark not yet whole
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
std::string ConvertToUtf8(std::string_view bytes, TextEncoding from, bool allowPrivateUse = false);

}  // namespace marvessa
