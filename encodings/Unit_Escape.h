/*
 * Declares escaping and unescaping of whole texts held in UTF-16.
 */
#pragma once

#include <string>
#include <string_view>

namespace marvessa {

std::u16string EscapeText(std::u16string_view text);
std::u16string UnEscapeText(std::u16string_view text);

}  // namespace marvessa
