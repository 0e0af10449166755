#pragma once

#include "common/TextTransform.h"
#include "common/Utf8.h"
#include "common/VectorEngine.h"
#include "encodings/BytesToText.h"

#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// "%XX" with uppercase digits for every UTF-8 byte of the text.
class Utf8PercentEscaper final : public TextTransform {
  public:
    explicit Utf8PercentEscaper(VectorEngine engine = PreferredVectorEngine());

    TextInput input() const override { return TextInput::Utf8Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string&) override {}

    bool writesUtf8Bytes() const override { return true; }
    size_t mostUtf8BytesFor(size_t inputBytes) const override { return 3 * inputBytes + 1; }
    char* feedUtf8Bytes(std::string_view bytes, char* out) override;
    char* finishUtf8Bytes(char* out) override { return out; }

  private:
    VectorEngine engine_;
};

// Cuts the text into pieces at "%", CR and LF (a stretch between two equal
// quote characters does not cut, and the quotes stay in the piece), reads each
// piece as a hexadecimal number below 2^32 and keeps its low byte, then
// decodes the bytes as UTF-8 with one U+FFFD per maximal ill-formed
// subsequence. A piece that is not such a number throws ConversionError
// "'$<piece>' is not a valid integer value".
class Utf8PercentUnescaper final : public TextTransform {
  public:
    // The bytes are read as text in `charset`, strictly (none: UTF-8 with
    // U+FFFD as above).
    explicit Utf8PercentUnescaper(std::optional<TextEncoding> charset = std::nullopt)
        : text_(charset, Utf8Policy::Lenient) {}

    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    // Carries on with the piece the last feed cut; answers where it ended,
    // or the end when this feed does not end it either.
    const char16_t* continuePiece(const char16_t* in, const char16_t* end, char*& bytes);

    BytesToText text_;
    std::string bytes_;  // reused from piece to piece
    // A piece the end of a feed cut: its units so far, and its open quote.
    bool inPiece_ = false;
    std::u16string piece_;
    char16_t openQuote_ = 0;
};

// The whole-text forms.
std::u16string EncodeUtf8Escapes(std::u16string_view text);
std::u16string DecodeUtf8Escapes(std::u16string_view text);

}  // namespace marvessa
