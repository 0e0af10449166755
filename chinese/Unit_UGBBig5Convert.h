#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// Row i of JianTable (simplified) pairs with row i of FanTable (traditional):
// 2,359 rows of one UTF-16 unit each, all in U+4E00..U+9FFF, no separators.
// A character may stand twice; the lowest row wins.
extern const std::u16string_view JianTable;
extern const std::u16string_view FanTable;

std::u16string JianToFan(std::u16string_view text);
std::u16string FanToJian(std::u16string_view text);
// Direction 1 converts simplified to traditional, 0 traditional to simplified.
std::u16string JianFanConvert(std::u16string_view text, int direction);

}  // namespace marvessa
