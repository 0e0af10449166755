#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// The text with its UTF-16 code units in reverse order.
std::u16string ReverseText(std::u16string_view text);

}  // namespace marvessa
