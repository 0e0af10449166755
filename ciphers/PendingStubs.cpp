// Placeholders until the cipher units land; delete this file with them.
#include "ciphers/AesTextOperations.h"

namespace marvessa {
std::u16string AesEncryptTextToHex(std::u16string_view, std::u16string_view, AesKeySize, bool,
                                   LineBreakStyle, bool, LineBreakStyle) {
    return {};
}
std::u16string AesDecryptHexToText(std::u16string_view, std::u16string_view, AesKeySize, bool,
                                   LineBreakStyle, bool, LineBreakStyle) {
    return {};
}
}  // namespace marvessa
