#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// Every character of the text with all its readings from the built-in
// pinyin dictionary, as "中(zhong)国(guo)".
std::u16string FullPinyinOfText(std::u16string_view text);

}  // namespace marvessa
