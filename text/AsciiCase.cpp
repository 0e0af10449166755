#include "text/AsciiCase.h"

namespace marvessa {

std::u16string AsciiUpperCase(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& unit : out)
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - 0x20);
    return out;
}

std::u16string AsciiLowerCase(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& unit : out)
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + 0x20);
    return out;
}

}  // namespace marvessa
