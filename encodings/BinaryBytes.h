#pragma once

#include <cstddef>
#include <string_view>

namespace marvessa {

// The control codes that mark data as binary rather than text: every C0 code
// but tab, line feed, vertical tab, form feed, carriage return and escape
// (terminal colours in logs).
constexpr bool IsBinaryControl(char32_t c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != 0x1B;
}

// The offset of the first such byte, or npos. For encodings that keep ASCII
// as it is (not UTF-16), where a byte below 0x20 is always that code.
size_t FindBinaryByte(std::string_view bytes);

}  // namespace marvessa
