#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// What "汉字→位码" appends for a text: each unit followed by "(" its written
// area-position code ")".
std::u16string QuWeiCodesOfText(std::u16string_view text);
// What "汉字←位码" writes: the character of the code the whole text reads as.
std::u16string QuWeiCharOfText(std::u16string_view codeText);

}  // namespace marvessa
