#pragma once

// The window still includes this name and calls the old function names;
// both go once the window runs its operations through the registry.
#include "encodings/UnicodeEscape.h"

namespace marvessa {

inline std::u16string ChineseToUnicodeEscapes(std::u16string_view text) {
    return UnicodeEscapeText(text);
}

inline std::u16string UnicodeEscapesToChinese(std::u16string_view text) {
    return UnicodeUnescapeText(text);
}

}  // namespace marvessa
