/*
 * Declares Base64 conversions that take and return whole UTF-16 texts.
 */
#pragma once

#include <string>
#include <string_view>

namespace marvessa {

std::u16string Base64EncodeText(std::u16string_view text);
std::u16string Base64DecodeText(std::u16string_view text);

}  // namespace marvessa
