#pragma once

#include <string>
#include <string_view>

namespace marvessa {

std::u16string ChineseToUnicodeEscapes(std::u16string_view text);
std::u16string UnicodeEscapesToChinese(std::u16string_view text);

}  // namespace marvessa
