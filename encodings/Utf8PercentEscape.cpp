#include "encodings/Utf8PercentEscape.h"

#include "common/Errors.h"
#include "common/Utf8.h"
#include "encodings/HexDigitTable.h"

namespace marvessa {
namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
constexpr size_t kMostSignificantDigits = 8;  // the value must stay below 2^32

bool EndsPiece(char16_t unit) {
    return unit == u'%' || unit == u'\r' || unit == u'\n';
}
bool IsQuote(char16_t unit) {
    return unit == u'"' || unit == u'\'';
}

// The end of the piece that starts at `start`: the next "%", CR or LF outside
// a quoted stretch, or the end of the text.
size_t PieceEnd(std::u16string_view text, size_t start) {
    char16_t openQuote = 0;
    size_t i = start;
    for (; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (openQuote) {
            if (unit == openQuote) openQuote = 0;
        } else if (IsQuote(unit)) {
            openQuote = unit;
        } else if (EndsPiece(unit)) {
            break;
        }
    }
    return i;
}

// The low byte of a piece read as a hexadecimal number below 2^32; leading
// zeros do not count towards the eight digits such a number may have.
char ByteOfPiece(std::u16string_view piece) {
    const auto fail = [&] {
        throw ConversionError(NotAnIntegerMessage(u"$" + std::u16string(piece)));
    };
    if (piece.empty()) fail();
    size_t significant = 0;
    unsigned lowByte = 0;
    for (const char16_t unit : piece) {
        const int digit = encodings_detail::HexDigitOrNone(unit);
        if (digit < 0) fail();
        if (digit > 0 || significant > 0) ++significant;
        if (significant > kMostSignificantDigits) fail();
        lowByte = (lowByte << 4 | static_cast<unsigned>(digit)) & 0xFF;
    }
    return static_cast<char>(lowByte);
}

}  // namespace

std::u16string EncodeUtf8Escapes(std::u16string_view text) {
    const std::string bytes = EncodeUtf8(text);
    std::u16string escaped(bytes.size() * 3, u'\0');
    char16_t* out = escaped.data();
    for (const unsigned char byte : bytes) {
        out[0] = u'%';
        out[1] = kHexDigits[byte >> 4];
        out[2] = kHexDigits[byte & 0x0F];
        out += 3;
    }
    return escaped;
}

std::u16string DecodeUtf8Escapes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() / 2 + 1);  // pieces are at least one unit and cut apart by one
    for (size_t i = 0; i < text.size();) {
        if (EndsPiece(text[i])) {
            ++i;
            continue;
        }
        // The usual piece, two digits, without the general cutting and reading.
        if (i + 2 <= text.size() && (i + 2 == text.size() || EndsPiece(text[i + 2]))) {
            const int high = encodings_detail::HexDigitOrNone(text[i]);
            const int low = encodings_detail::HexDigitOrNone(text[i + 1]);
            if (high >= 0 && low >= 0) {
                bytes += static_cast<char>(high << 4 | low);
                i += 2;
                continue;
            }
        }
        const size_t end = PieceEnd(text, i);
        bytes += ByteOfPiece(text.substr(i, end - i));
        i = end;
    }
    return DecodeUtf8(bytes, Utf8Policy::Lenient);
}

}  // namespace marvessa
