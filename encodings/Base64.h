#pragma once

#include "common/TextTransform.h"
#include "common/Utf8.h"
#include "encodings/Utf8Validator.h"
#include "common/VectorEngine.h"
#include "encodings/Base64Reader.h"
#include "encodings/Base64Writer.h"
#include "encodings/BytesToText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// Base64 (RFC 4648, standard alphabet, "=" padding) of the UTF-8 bytes of a
// text, in MIME-style lines of 76 characters separated by CR LF. A line break
// follows every 19th complete group, so a byte count that is a multiple of 57
// ends with one; the padded final group is never followed by a break.
class Base64Encoder final : public TextTransform {
  public:
    explicit Base64Encoder(VectorEngine engine = PreferredVectorEngine());

    TextInput input() const override { return TextInput::Utf8Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

    bool writesUtf8Bytes() const override { return true; }
    size_t mostUtf8BytesFor(size_t inputBytes) const override;
    char* feedUtf8Bytes(std::string_view bytes, char* out) override;
    char* finishUtf8Bytes(char* out) override;

  private:
    Base64Writer writer_;
};

// Reads every alphabet character and skips every other character ("="
// included, so padding does not end the stream); leftover values give the
// whole bytes they hold. The bytes must be well-formed UTF-8, else
// EncodingError. Reads the text's UTF-8 bytes, where a character outside ASCII
// is bytes outside the alphabet; UTF-16 units still go through feed().
class Base64Decoder final : public TextTransform {
  public:
    // The bytes are read as text in `charset` (none: UTF-8).
    explicit Base64Decoder(VectorEngine engine = PreferredVectorEngine(),
                           std::optional<TextEncoding> charset = std::nullopt);

    TextInput input() const override { return TextInput::Utf8Bytes; }
    void feed(std::u16string_view units, std::u16string& out) override;
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

    // UTF-8 passes as the bytes it is, once checked.
    bool writesUtf8Bytes() const override { return text_.readsUtf8(); }
    size_t mostUtf8BytesFor(size_t inputBytes) const override;
    char* feedUtf8Bytes(std::string_view bytes, char* out) override;
    char* finishUtf8Bytes(char* out) override;

  private:
    // Decodes into bytes_ and from there into UTF-16.
    template <class Unit>
    void decodeToUnits(const Unit* in, size_t size, std::u16string& out);

    Base64Reader reader_;
    BytesToText text_;                      // for output as units
    Utf8Validator validator_;               // for output as bytes
    std::string bytes_;                     // reused from piece to piece
};

// The whole-text forms.
std::u16string Base64EncodeText(std::u16string_view text);
std::u16string Base64DecodeText(std::u16string_view text);

}  // namespace marvessa
