#include "encodings/Utf8PercentEscape.h"

#include "common/Errors.h"
#include "common/Hex.h"
#include "encodings/PercentTriples.h"

#include <array>

namespace marvessa {
namespace {

constexpr size_t kMostSignificantDigits = 8;  // the value must stay below 2^32

bool EndsPiece(char16_t unit) {
    return unit == u'%' || unit == u'\r' || unit == u'\n';
}
bool IsQuote(char16_t unit) {
    return unit == u'"' || unit == u'\'';
}

// The end of a piece that runs from `in` with `openQuote` open: the next "%",
// CR or LF outside a quoted stretch, or `end`, where `openQuote` tells
// whether a stretch is still open.
const char16_t* PieceEnd(const char16_t* in, const char16_t* end, char16_t& openQuote) {
    for (; in < end; ++in) {
        const char16_t unit = *in;
        if (openQuote) {
            if (unit == openQuote) openQuote = 0;
        } else if (IsQuote(unit)) {
            openQuote = unit;
        } else if (EndsPiece(unit)) {
            break;
        }
    }
    return in;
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
        const int digit = HexDigitValueOrNone(unit);
        if (digit < 0) fail();
        if (digit > 0 || significant > 0) ++significant;
        if (significant > kMostSignificantDigits) fail();
        lowByte = (lowByte << 4 | static_cast<unsigned>(digit)) & 0xFF;
    }
    return static_cast<char>(lowByte);
}

}  // namespace

void Utf8PercentEscaper::feedUtf8(std::string_view bytes, std::u16string& out) {
    const std::array<encodings_detail::Units4, 256>& triples = encodings_detail::PercentTriples();
    const size_t start = out.size();
    out.resize(start + 3 * bytes.size() + 1);  // room for the last entry
    char16_t* p = out.data() + start;
    for (const unsigned char byte : bytes) {
        encodings_detail::Store(p, triples[byte]);
        p += 3;
    }
    out.resize(start + 3 * bytes.size());
}

void Utf8PercentUnescaper::feed(std::u16string_view units, std::u16string& out) {
    // Pieces are at least one unit and cut apart by one, and one more may
    // end the piece the last feed cut. The buffer only grows, so later feeds
    // do not pay for filling it.
    const size_t mostBytes = units.size() / 2 + 2;
    if (bytes_.size() < mostBytes) bytes_.resize(mostBytes);
    char* const begin = bytes_.data();
    char* b = begin;
    const char16_t* in = units.data();
    const char16_t* const end = in + units.size();
    if (inPiece_) in = continuePiece(in, end, b);
    while (in < end) {
        // The usual run: "%XX" escapes one after another.
        for (; end - in >= 4 && in[0] == u'%' && EndsPiece(in[3]); in += 3) {
            const int high = HexDigitValueOrNone(in[1]);
            const int low = HexDigitValueOrNone(in[2]);
            if ((high | low) < 0) break;
            *b++ = static_cast<char>(high << 4 | low);
        }
        if (in == end) break;
        if (EndsPiece(*in)) {
            ++in;
            continue;
        }
        // The usual piece, two digits, without the general cutting and reading.
        if (end - in >= 3 && EndsPiece(in[2])) {
            const int high = HexDigitValueOrNone(in[0]);
            const int low = HexDigitValueOrNone(in[1]);
            if (high >= 0 && low >= 0) {
                *b++ = static_cast<char>(high << 4 | low);
                in += 2;
                continue;
            }
        }
        char16_t openQuote = 0;
        const char16_t* const pieceEnd = PieceEnd(in, end, openQuote);
        if (pieceEnd == end) {
            // The next feed may carry on with it.
            inPiece_ = true;
            piece_.assign(in, end);
            openQuote_ = openQuote;
            break;
        }
        *b++ = ByteOfPiece({in, static_cast<size_t>(pieceEnd - in)});
        in = pieceEnd;
    }
    utf8_.decode({begin, static_cast<size_t>(b - begin)}, out);
}

const char16_t* Utf8PercentUnescaper::continuePiece(const char16_t* in, const char16_t* end,
                                                    char*& bytes) {
    const char16_t* const pieceEnd = PieceEnd(in, end, openQuote_);
    piece_.append(in, pieceEnd);
    if (pieceEnd == end) return end;
    *bytes++ = ByteOfPiece(piece_);
    piece_.clear();
    inPiece_ = false;
    return pieceEnd;
}

void Utf8PercentUnescaper::finish(std::u16string& out) {
    if (inPiece_) {
        const char byte = ByteOfPiece(piece_);
        utf8_.decode({&byte, 1}, out);
        piece_.clear();
        inPiece_ = false;
        openQuote_ = 0;
    }
    utf8_.finish(out);
}

std::u16string EncodeUtf8Escapes(std::u16string_view text) {
    Utf8PercentEscaper escaper;
    return TransformWhole(escaper, text);
}

std::u16string DecodeUtf8Escapes(std::u16string_view text) {
    Utf8PercentUnescaper unescaper;
    return TransformWhole(unescaper, text);
}

}  // namespace marvessa
