#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// Row i of SimplifiedTable pairs with row i of TraditionalTable: 2,359 rows of
// one UTF-16 unit each, all in U+4E00..U+9FFF, no separators. A character may
// stand twice; the lowest row wins.
extern const std::u16string_view SimplifiedTable;
extern const std::u16string_view TraditionalTable;

std::u16string ToTraditional(std::u16string_view text);
std::u16string ToSimplified(std::u16string_view text);

}  // namespace marvessa
