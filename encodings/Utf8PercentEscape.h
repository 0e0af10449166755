#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// "%XX" with uppercase digits for every UTF-8 byte of the text.
std::u16string EncodeUtf8Escapes(std::u16string_view text);

// Cuts the text into pieces at "%", CR and LF (a stretch between two equal
// quote characters does not cut, and the quotes stay in the piece), reads each
// piece as a hexadecimal number below 2^32 and keeps its low byte, then decodes
// the bytes as UTF-8 with one U+FFFD per maximal ill-formed subsequence. A piece
// that is not such a number throws ConversionError
// "'$<piece>' is not a valid integer value".
std::u16string DecodeUtf8Escapes(std::u16string_view text);

}  // namespace marvessa
