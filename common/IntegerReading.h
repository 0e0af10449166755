#pragma once

#include <cstdint>
#include <string_view>

namespace marvessa {

// Reads a whole text as one signed 32-bit number: leading spaces, an optional
// sign, then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or
// "0X"; nothing may follow. Hexadecimal takes any value below 2^32 and keeps its
// 32 bits (so "$FFFFFFFF" is -1). Anything else throws ConversionError with
// "'<text>' is not a valid integer value".
int32_t ReadInteger(std::u16string_view text);

}  // namespace marvessa
