// Placeholders until the encoding units land; delete this file with them.
#include "encodings/Unit_Utf8.h"

namespace marvessa {
std::u16string EncodeUtf8Escapes(std::u16string_view) {
    return {};
}
std::u16string DecodeUtf8Escapes(std::u16string_view) {
    return {};
}
}  // namespace marvessa
