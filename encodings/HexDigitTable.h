#pragma once

#include <array>
#include <cstdint>

namespace marvessa::encodings_detail {

inline constexpr int8_t kNoHexDigit = -1;

constexpr std::array<int8_t, 128> MakeHexDigitTable() {
    std::array<int8_t, 128> table{};
    for (auto& value : table) value = kNoHexDigit;
    for (int8_t i = 0; i < 10; ++i) table['0' + i] = i;
    for (int8_t i = 0; i < 6; ++i) table['A' + i] = table['a' + i] = static_cast<int8_t>(10 + i);
    return table;
}
inline constexpr std::array<int8_t, 128> kHexDigitTable = MakeHexDigitTable();

// HexDigitValueOrNone by table and inline: the decoders call it for every
// digit of megabytes of escapes, where an out-of-line call dominated.
inline int HexDigitOrNone(char16_t unit) {
    return unit < 128 ? kHexDigitTable[unit] : kNoHexDigit;
}

}  // namespace marvessa::encodings_detail
