#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// Percent-encoding of the UTF-8 bytes of a text, HTML-form style: a space is
// "+", the letters, digits and ! $ ' ( ) * - . @ _ stay, every other byte is
// "%XX" with uppercase digits. A surrogate pair gives the four bytes of its
// character, a lone surrogate those of U+FFFD.
std::u16string UrlEncodeText(std::u16string_view text);

// The reverse: "+" is a space, "%%" a percent sign, "%XX" a byte of either case,
// other ASCII its own byte, anything else its UTF-8 bytes. Throws ConversionError
// for a "%" without two characters after it or with non-hexadecimal ones, and
// EncodingError when the bytes are not well-formed UTF-8.
std::u16string UrlDecodeText(std::u16string_view text);

}  // namespace marvessa
