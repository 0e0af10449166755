#include "encodings/PercentUnitEscape.h"

namespace marvessa {
namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

size_t DigitCount(char16_t unit) {
    return unit < 0x100 ? 2 : unit < 0x1000 ? 3 : 4;
}

}  // namespace

int HexDigitValue(char16_t unit) {
    return unit >= u'A' ? unit - 55 : unit - 48;
}

std::u16string EscapeText(std::u16string_view text) {
    size_t length = 0;
    for (const char16_t unit : text) length += 1 + DigitCount(unit);

    std::u16string escaped(length, u'\0');
    char16_t* out = escaped.data();
    for (const char16_t unit : text) {
        *out++ = u'%';
        for (size_t digit = DigitCount(unit); digit-- > 0;)
            *out++ = kHexDigits[(unit >> (4 * digit)) & 0xF];
    }
    return escaped;
}

std::u16string UnEscapeText(std::u16string_view text) {
    std::u16string plain;
    plain.reserve(text.size() / 3);
    for (size_t start = 0; start + 3 <= text.size(); start += 3) {
        const char16_t* group = text.data() + start;
        size_t length = 3;
        while (length > 1 && group[length - 1] <= u' ') --length;
        // At most two digits of at most 0xFFFF - 55 each, so int cannot overflow.
        int value = 0;
        for (size_t k = 1; k < length; ++k) value = value * 16 + HexDigitValue(group[k]);
        plain += static_cast<char16_t>(static_cast<unsigned>(value) & 0xFFFF);
    }
    return plain;
}

}  // namespace marvessa
