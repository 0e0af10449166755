#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// Only "a".."z" and "A".."Z" change; every other code unit and the length stay.
std::u16string AsciiUpperCase(std::u16string_view text);
std::u16string AsciiLowerCase(std::u16string_view text);

}  // namespace marvessa
