#pragma once

#include "common/TextTransform.h"
#include "common/Utf8.h"
#include "encodings/BytesToText.h"

#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// Percent-encoding of the UTF-8 bytes of a text, HTML-form style: a space is
// "+", the letters, digits and ! $ ' ( ) * - . @ _ stay, every other byte is
// "%XX" with uppercase digits. A surrogate pair gives the four bytes of its
// character, a lone surrogate those of U+FFFD.
class UrlEncoder final : public TextTransform {
  public:
    TextInput input() const override { return TextInput::Utf8Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string&) override {}
};

// The reverse: "+" is a space, "%%" a percent sign, "%XX" a byte of either
// case, other ASCII its own byte, anything else its UTF-8 bytes. Throws
// ConversionError for a "%" without two characters after it or with
// non-hexadecimal ones, and EncodingError when the bytes are not well-formed
// UTF-8. A ConversionError anywhere in the text takes precedence, so bytes
// that are not UTF-8 are reported only at the end.
class UrlDecoder final : public TextTransform {
  public:
    // The bytes are read as text in `charset` (none: UTF-8).
    explicit UrlDecoder(std::optional<TextEncoding> charset = std::nullopt) : text_(charset, Utf8Policy::Strict) {}

    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    // Decodes units[from...] into bytes; answers the end of the bytes.
    char* decodeUnits(std::u16string_view units, size_t from, char* bytes);
    // Takes units into an escape the end of the last piece cut; answers how
    // many it took.
    size_t completeEscape(std::u16string_view units, char*& bytes);

    BytesToText text_;
    std::string bytes_;    // reused from piece to piece
    size_t position_ = 0;  // units in the pieces before this one
    // An escape cut by the end of a piece: its length (a "%" alone, or with
    // the unit after it), that unit, and the position of the "%".
    size_t escapeSize_ = 0;
    char16_t escapeUnit_ = 0;
    size_t escapePosition_ = 0;
    // A high surrogate that ended a piece: its partner may start the next.
    char16_t pendingHigh_ = 0;
};

// The whole-text forms.
std::u16string UrlEncodeText(std::u16string_view text);
std::u16string UrlDecodeText(std::u16string_view text);

}  // namespace marvessa
