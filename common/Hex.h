#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace marvessa {

// Two uppercase hexadecimal digits per byte, high nibble first, no separators.
std::string BytesToHex(std::string_view bytes);
std::u16string BytesToHexText(std::string_view bytes);

// Appends the hexadecimal digits of the bytes to a text or to bytes.
void AppendHex(std::string_view bytes, std::u16string& out);
void AppendHex(std::string_view bytes, std::string& out);

// Appends "%" and the two uppercase hexadecimal digits of one byte.
void AppendPercentHex(unsigned char byte, std::u16string& out);

namespace hex_detail {
constexpr std::array<int8_t, 128> MakeDigitTable() {
    std::array<int8_t, 128> table{};
    for (auto& value : table) value = -1;
    for (int8_t i = 0; i < 10; ++i) table['0' + i] = i;
    for (int8_t i = 0; i < 6; ++i) table['A' + i] = table['a' + i] = static_cast<int8_t>(10 + i);
    return table;
}
inline constexpr std::array<int8_t, 128> kDigitTable = MakeDigitTable();
}  // namespace hex_detail

// The value of one hexadecimal digit of either case, or -1. Inline and by
// table: the decoders ask it for every digit of megabytes of escapes.
inline int HexDigitValueOrNone(char16_t unit) {
    return unit < 128 ? hex_detail::kDigitTable[unit] : -1;
}

}  // namespace marvessa
