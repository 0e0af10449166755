/*
 * Two conversions from a UTF-16 text to a new string.
 */
#pragma once

#include <string>
#include <string_view>

namespace marvessa {

std::u16string PYInitialsUpper(std::u16string_view text);
std::u16string PYInitialsLower(std::u16string_view text);

}  // namespace marvessa
