#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// The DES tab's two actions on control text: the key and the text go through
// ToAnsiText, the hex text comes back as control text.
std::u16string DesEncryptText(std::u16string_view plainText, std::u16string_view keyText);
std::u16string DesDecryptText(std::u16string_view hexText, std::u16string_view keyText);

}  // namespace marvessa
