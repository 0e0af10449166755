#pragma once

#include "common/Utf8.h"
#include "encodings/TextEncoding.h"
#include "encodings/ToUtf8Converter.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// The last step of the decoders that turn text into bytes (Base64, URL and
// %XX escapes): those bytes read as text a piece at a time. UTF-8 as
// Utf8Decoder reads it, by the decoder's own policy, or the bytes of another
// encoding read strictly (--charset gbk for the Base64 of a Java service's
// GBK text), failing with the converter's EncodingError. The failure waits
// for finish(): a decoder's own errors anywhere in the text (a "%" with no
// digits after it) come first, however the text is cut.
class BytesToText {
  public:
    explicit BytesToText(Utf8Policy policy) : utf8_(policy) {}
    // UTF-8 itself reads as the policy says.
    BytesToText(std::optional<TextEncoding> encoding, Utf8Policy utf8Policy);

    void decode(std::string_view bytes, std::u16string& out);
    void finish(std::u16string& out);
    // Whether the bytes are read as UTF-8 (then they can pass as they are).
    bool readsUtf8() const { return !converter_; }

  private:
    Utf8Decoder utf8_;
    std::unique_ptr<ToUtf8Converter> converter_;
    std::string converted_;
    std::optional<std::u16string> failure_;  // why the bytes are not text
};

}  // namespace marvessa
