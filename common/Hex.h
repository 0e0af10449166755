#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// Two uppercase hexadecimal digits per byte, high nibble first, no separators.
std::string BytesToHex(std::string_view bytes);
std::u16string BytesToHexText(std::string_view bytes);

// The value of one hexadecimal digit of either case, or -1.
int HexDigitValueOrNone(char16_t unit);

}  // namespace marvessa
