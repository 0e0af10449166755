#include "encodings/UnicodeEscape.h"

#include "common/Errors.h"
#include "encodings/HexDigitTable.h"

namespace marvessa {
namespace {

constexpr char16_t kLowerHexDigits[] = u"0123456789abcdef";
constexpr size_t kEscapeDigits = 4;

// The letter or character after the backslash for the eight short escapes, or 0.
char16_t ShortEscapeOf(char16_t unit) {
    switch (unit) {
        case u'\b':
            return u'b';
        case u'\t':
            return u't';
        case u'\n':
            return u'n';
        case u'\f':
            return u'f';
        case u'\r':
            return u'r';
        case u'"':
            return u'"';
        case u'/':
            return u'/';
        case u'\\':
            return u'\\';
        default:
            return 0;
    }
}

// The character a short escape stands for; U+0000 for one that is not known.
char16_t UnitOfShortEscape(char16_t letter) {
    switch (letter) {
        case u'b':
            return u'\b';
        case u't':
            return u'\t';
        case u'n':
            return u'\n';
        case u'f':
            return u'\f';
        case u'r':
            return u'\r';
        case u'"':
            return u'"';
        case u'/':
            return u'/';
        case u'\\':
            return u'\\';
        default:
            return 0;
    }
}

size_t EscapedLength(char16_t unit) {
    if (ShortEscapeOf(unit)) return 2;
    return unit <= 0xFF ? 1 : 2 + kEscapeDigits;
}

}  // namespace

std::u16string ChineseToUnicodeEscapes(std::u16string_view text) {
    size_t length = 0;
    for (const char16_t unit : text) length += EscapedLength(unit);

    std::u16string escaped(length, u'\0');
    char16_t* out = escaped.data();
    for (const char16_t unit : text) {
        if (const char16_t letter = ShortEscapeOf(unit)) {
            *out++ = u'\\';
            *out++ = letter;
        } else if (unit <= 0xFF) {
            *out++ = unit;
        } else {
            *out++ = u'\\';
            *out++ = u'u';
            for (int shift = 12; shift >= 0; shift -= 4)
                *out++ = kLowerHexDigits[(unit >> shift) & 0xF];
        }
    }
    return escaped;
}

std::u16string UnicodeEscapesToChinese(std::u16string_view text) {
    std::u16string plain;
    plain.reserve(text.size());
    const size_t size = text.size();
    for (size_t i = 0; i < size;) {
        if (text[i] != u'\\') {
            plain += text[i++];
            continue;
        }
        if (i + 1 == size) {
            plain += u'\0';
            break;
        }
        const char16_t letter = text[i + 1];
        i += 2;
        if (letter != u'u') {
            plain += UnitOfShortEscape(letter);
            continue;
        }
        // Up to four digits; fewer only where the text ends.
        const std::u16string_view digits = text.substr(i, kEscapeDigits);
        unsigned code = 0;
        bool allDigits = !digits.empty();
        for (const char16_t unit : digits) {
            const int value = encodings_detail::HexDigitOrNone(unit);
            if (value < 0) allDigits = false;
            code = code << 4 | static_cast<unsigned>(value & 0xF);
        }
        if (!allDigits) throw ConversionError(NotAnIntegerMessage(u"$" + std::u16string(digits)));
        plain += static_cast<char16_t>(code);
        i += digits.size();
    }
    return plain;
}

}  // namespace marvessa
