#include "encodings/Url.h"

#include "common/Errors.h"
#include "common/Utf8.h"
#include "encodings/HexDigitTable.h"

#include <array>
#include <string>

namespace marvessa {
namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";

constexpr std::array<bool, 128> MakeKeptSet() {
    std::array<bool, 128> kept{};
    for (char c = 'A'; c <= 'Z'; ++c) kept[static_cast<unsigned char>(c)] = true;
    for (char c = 'a'; c <= 'z'; ++c) kept[static_cast<unsigned char>(c)] = true;
    for (char c = '0'; c <= '9'; ++c) kept[static_cast<unsigned char>(c)] = true;
    for (char c : std::string_view("!$'()*-.@_")) kept[static_cast<unsigned char>(c)] = true;
    return kept;
}
constexpr std::array<bool, 128> kKept = MakeKeptSet();

bool WrittenAsItself(unsigned char byte) {
    return byte < 128 && (kKept[byte] || byte == ' ');
}

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

std::u16string MessageWithPosition(std::u16string_view head, size_t position) {
    std::u16string message(head);
    for (char c : std::to_string(position)) message += static_cast<char16_t>(c);
    return message;
}

}  // namespace

std::u16string UrlEncodeText(std::u16string_view text) {
    // ASCII units are their own byte, so encoding the UTF-8 bytes one by one is
    // the same as encoding the text unit by unit, with pairs kept whole.
    const std::string bytes = EncodeUtf8(text);
    size_t length = 0;
    for (unsigned char byte : bytes) length += WrittenAsItself(byte) ? 1 : 3;

    std::u16string encoded(length, u'\0');
    char16_t* out = encoded.data();
    for (unsigned char byte : bytes) {
        if (byte == ' ') {
            *out++ = u'+';
        } else if (WrittenAsItself(byte)) {
            *out++ = byte;
        } else {
            out[0] = u'%';
            out[1] = kHexDigits[byte >> 4];
            out[2] = kHexDigits[byte & 0x0F];
            out += 3;
        }
    }
    return encoded;
}

std::u16string UrlDecodeText(std::u16string_view text) {
    size_t mostBytes = 0;
    for (const char16_t unit : text) mostBytes += unit < 0x80 ? 1 : 3;
    std::string bytes;
    bytes.reserve(mostBytes);
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        const char16_t unit = text[i];
        if (unit == u'+') {
            bytes += ' ';
        } else if (unit == u'%') {
            if (i + 1 < size && text[i + 1] == u'%') {
                bytes += '%';
                ++i;
                continue;
            }
            if (i + 2 >= size)
                throw ConversionError(MessageWithPosition(
                    u"Error decoding URL style (%XX) encoded string at position ", i + 1));
            const int high = encodings_detail::HexDigitOrNone(text[i + 1]);
            const int low = encodings_detail::HexDigitOrNone(text[i + 2]);
            if (high < 0 || low < 0) {
                std::u16string head = u"Invalid URL encoded character (";
                head += text.substr(i, 3);
                head += u") at position ";
                throw ConversionError(MessageWithPosition(head, i + 1));
            }
            bytes += static_cast<char>(high << 4 | low);
            i += 2;
        } else if (unit < 0x80) {
            bytes += static_cast<char>(unit);
        } else if (IsHighSurrogate(unit) && i + 1 < size && IsLowSurrogate(text[i + 1])) {
            AppendUtf8(bytes, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            AppendUtf8(bytes, 0xFFFD);
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return DecodeUtf8(bytes, Utf8Policy::Strict);
}

}  // namespace marvessa
