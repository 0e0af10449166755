#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// What a decoder does with bytes that are not well-formed UTF-8.
enum class Utf8Policy {
    Strict,   // fail the whole text with EncodingError
    Lenient,  // one U+FFFD per maximal ill-formed subsequence
};

inline constexpr std::u16string_view kNoMappingMessage =
    u"No mapping for the Unicode character exists in the target multi-byte code page";

// UTF-8 without a byte-order mark. A surrogate pair gives the four bytes of its
// character; a surrogate that is not part of a pair gives U+FFFD (EF BF BD).
std::string EncodeUtf8(std::u16string_view text);

// Appends the UTF-8 bytes of one code point (below 0x110000, not a surrogate).
void AppendUtf8(std::string& out, char32_t codePoint);

// Decodes UTF-8 into UTF-16. Strict decoding throws EncodingError with
// kNoMappingMessage on the first ill-formed sequence; no byte-order mark is removed.
std::u16string DecodeUtf8(std::string_view bytes, Utf8Policy policy);

}  // namespace marvessa
