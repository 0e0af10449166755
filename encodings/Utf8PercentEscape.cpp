#include "encodings/Utf8PercentEscape.h"

#include "common/Errors.h"
#include "common/Hex.h"
#include "encodings/PercentTriples.h"

#include <array>
#include <cstring>

#if MARVESSA_HAS_AVX2_PATH
#include <immintrin.h>
#endif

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

// The UTF-16 triples as bytes, four to an entry like them.
const std::array<std::array<char, 4>, 256>& PercentTripleBytes() {
    static const std::array<std::array<char, 4>, 256> table = [] {
        std::array<std::array<char, 4>, 256> bytes{};
        const auto& triples = encodings_detail::PercentTriples();
        for (size_t byte = 0; byte < bytes.size(); ++byte)
            for (size_t i = 0; i < 4; ++i) bytes[byte][i] = static_cast<char>(triples[byte].unit[i]);
        return bytes;
    }();
    return table;
}

#if MARVESSA_HAS_AVX2_PATH

// Escapes the bytes 32 at a time while 32 remain; answers how many it took.
// A fast hexadecimal writer of its own, as the shared one writes a byte at a time.
MARVESSA_AVX2_TARGET size_t EscapeBlocksAvx2(const unsigned char* in, size_t size, char*& out) {
    const __m256i digits = _mm256_setr_epi8('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A',
                                            'B', 'C', 'D', 'E', 'F', '0', '1', '2', '3', '4', '5',
                                            '6', '7', '8', '9', 'A', 'B', 'C', 'D', 'E', 'F');
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    // Within each lane, the sixteen digit pairs H0 L0 .. H7 L7 and H8 L8 ..
    // H15 L15 spread over three times sixteen bytes with "%" before each pair.
    const __m256i firstFromLow = _mm256_setr_epi8(-1, 0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1, 8, 9,
                                                  -1, -1, 0, 1, -1, 2, 3, -1, 4, 5, -1, 6, 7, -1,
                                                  8, 9, -1);
    const __m256i secondFromLow =
        _mm256_setr_epi8(10, 11, -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, 10, 11,
                         -1, 12, 13, -1, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m256i secondFromHigh =
        _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, -1, 2, 3, -1, 4, -1, -1, -1, -1,
                         -1, -1, -1, -1, -1, 0, 1, -1, 2, 3, -1, 4);
    const __m256i thirdFromHigh = _mm256_setr_epi8(5, -1, 6, 7, -1, 8, 9, -1, 10, 11, -1, 12, 13,
                                                   -1, 14, 15, 5, -1, 6, 7, -1, 8, 9, -1, 10, 11,
                                                   -1, 12, 13, -1, 14, 15);
    const __m256i firstPercents = _mm256_setr_epi8('%', 0, 0, '%', 0, 0, '%', 0, 0, '%', 0, 0, '%',
                                                   0, 0, '%', '%', 0, 0, '%', 0, 0, '%', 0, 0, '%',
                                                   0, 0, '%', 0, 0, '%');
    const __m256i secondPercents = _mm256_setr_epi8(0, 0, '%', 0, 0, '%', 0, 0, '%', 0, 0, '%', 0,
                                                    0, '%', 0, 0, 0, '%', 0, 0, '%', 0, 0, '%', 0,
                                                    0, '%', 0, 0, '%', 0);
    const __m256i thirdPercents = _mm256_setr_epi8(0, '%', 0, 0, '%', 0, 0, '%', 0, 0, '%', 0, 0,
                                                   '%', 0, 0, 0, '%', 0, 0, '%', 0, 0, '%', 0, 0,
                                                   '%', 0, 0, '%', 0, 0);
    size_t done = 0;
    for (; size - done >= 32; done += 32, out += 96) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + done));
        const __m256i high = _mm256_shuffle_epi8(digits, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
        const __m256i low = _mm256_shuffle_epi8(digits, _mm256_and_si256(v, nibble));
        const __m256i pairsLow = _mm256_unpacklo_epi8(high, low);
        const __m256i pairsHigh = _mm256_unpackhi_epi8(high, low);
        const __m256i first =
            _mm256_or_si256(_mm256_shuffle_epi8(pairsLow, firstFromLow), firstPercents);
        const __m256i second = _mm256_or_si256(
            _mm256_or_si256(_mm256_shuffle_epi8(pairsLow, secondFromLow),
                            _mm256_shuffle_epi8(pairsHigh, secondFromHigh)),
            secondPercents);
        const __m256i third =
            _mm256_or_si256(_mm256_shuffle_epi8(pairsHigh, thirdFromHigh), thirdPercents);
        // The low lanes escape the first sixteen bytes, the high lanes the rest.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            _mm256_permute2x128_si256(first, second, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 32),
                            _mm256_permute2x128_si256(third, first, 0x30));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 64),
                            _mm256_permute2x128_si256(second, third, 0x31));
    }
    return done;
}

#endif

}  // namespace

Utf8PercentEscaper::Utf8PercentEscaper(VectorEngine engine)
    : engine_(UsableVectorEngine(engine)) {}

char* Utf8PercentEscaper::feedUtf8Bytes(std::string_view bytes, char* out) {
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
#if MARVESSA_HAS_AVX2_PATH
    if (engine_ == VectorEngine::Avx2) {
        const size_t done = EscapeBlocksAvx2(in, size, out);
        in += done;
        size -= done;
    }
#endif
    // A whole four-byte entry a byte, the next overwriting the fourth.
    const auto& triples = PercentTripleBytes();
    for (const unsigned char* const end = in + size; in < end; ++in, out += 3)
        std::memcpy(out, triples[*in].data(), 4);
    return out;
}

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
    text_.decode({begin, static_cast<size_t>(b - begin)}, out);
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
        text_.decode({&byte, 1}, out);
        piece_.clear();
        inPiece_ = false;
        openQuote_ = 0;
    }
    text_.finish(out);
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
