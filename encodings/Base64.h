#pragma once

#include "common/TextTransform.h"
#include "common/Utf8.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace marvessa {

// Base64 (RFC 4648, standard alphabet, "=" padding) of the UTF-8 bytes of a
// text, in MIME-style lines of 76 characters separated by CR LF. A line break
// follows every 19th complete group, so a byte count that is a multiple of 57
// ends with one; the padded final group is never followed by a break.
class Base64Encoder final : public TextTransform {
  public:
    TextInput input() const override { return TextInput::Utf8Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    // Bytes of a group the end of a piece cut.
    unsigned char held_[2] = {};
    size_t heldSize_ = 0;
    size_t groupsInLine_ = 0;
};

// Reads every alphabet character and skips every other unit ("=" included,
// so padding does not end the stream); leftover values give the whole bytes
// they hold. The bytes must be well-formed UTF-8, else EncodingError.
class Base64Decoder final : public TextTransform {
  public:
    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    Utf8Decoder utf8_{Utf8Policy::Strict};
    std::string bytes_;  // reused from piece to piece
    // Values of a group the end of a piece cut, most significant first.
    uint32_t bits_ = 0;
    int values_ = 0;
};

// The whole-text forms.
std::u16string Base64EncodeText(std::u16string_view text);
std::u16string Base64DecodeText(std::u16string_view text);

}  // namespace marvessa
