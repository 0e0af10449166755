#pragma once

#include <string>
#include <string_view>

namespace marvessa {

std::u16string EncodeUtf8Escapes(std::u16string_view text);
std::u16string DecodeUtf8Escapes(std::u16string_view text);

}  // namespace marvessa
