#pragma once

#include <string>
#include <string_view>

namespace marvessa {

std::u16string JianToFan(std::u16string_view text);
std::u16string FanToJian(std::u16string_view text);
// Direction 1 converts simplified to traditional, 0 traditional to simplified.
std::u16string JianFanConvert(std::u16string_view text, int direction);

}  // namespace marvessa
