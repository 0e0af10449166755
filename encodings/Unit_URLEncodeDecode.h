/*
 * Declares the two whole-text URL conversions that Url.cpp defines.
 */
#pragma once

#include <string>
#include <string_view>

namespace marvessa {

std::u16string UrlEncodeText(std::u16string_view text);
std::u16string UrlDecodeText(std::u16string_view text);

}  // namespace marvessa
