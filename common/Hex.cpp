#include "common/Hex.h"

#include "common/Errors.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marvessa {
namespace {

// Both digits of every byte value, so each byte costs one load and one store.
constexpr std::array<char, 512> MakePairTable(HexCase letters) {
    const char* digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::array<char, 512> table{};
    for (int byte = 0; byte < 256; ++byte) {
        table[2 * byte] = digits[byte >> 4];
        table[2 * byte + 1] = digits[byte & 0x0F];
    }
    return table;
}
constexpr std::array<char, 512> kUpperPairs = MakePairTable(HexCase::Upper);
constexpr std::array<char, 512> kLowerPairs = MakePairTable(HexCase::Lower);

template <typename Char>
void WritePortable(std::string_view bytes, Char* to, HexCase letters) {
    const std::array<char, 512>& pairs = letters == HexCase::Upper ? kUpperPairs : kLowerPairs;
    for (const unsigned char byte : bytes) {
        *to++ = static_cast<Char>(pairs[2 * byte]);
        *to++ = static_cast<Char>(pairs[2 * byte + 1]);
    }
}

#if defined(__SSE2__)
// Sixteen bytes at a time: each nibble plus '0', plus the gap to the letters
// where it is above 9. Answers how many bytes it wrote the digits of.
template <typename Char>
size_t WriteSimd(std::string_view bytes, Char* to, HexCase letters) {
    const __m128i lowNibble = _mm_set1_epi8(0x0F), nine = _mm_set1_epi8(9);
    const __m128i zero = _mm_set1_epi8('0');
    const __m128i letterGap =
        _mm_set1_epi8(static_cast<char>((letters == HexCase::Upper ? 'A' : 'a') - '9' - 1));
    const auto digits = [&](__m128i nibbles) {
        const __m128i gaps = _mm_and_si128(_mm_cmpgt_epi8(nibbles, nine), letterGap);
        return _mm_add_epi8(_mm_add_epi8(nibbles, zero), gaps);
    };
    const __m128i none = _mm_setzero_si128();
    size_t i = 0;
    for (; i + 16 <= bytes.size(); i += 16, to += 32) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
        const __m128i high = digits(_mm_and_si128(_mm_srli_epi16(in, 4), lowNibble));
        const __m128i low = digits(_mm_and_si128(in, lowNibble));
        const __m128i first = _mm_unpacklo_epi8(high, low), second = _mm_unpackhi_epi8(high, low);
        auto* out = reinterpret_cast<__m128i*>(to);
        if constexpr (sizeof(Char) == 1) {
            _mm_storeu_si128(out, first);
            _mm_storeu_si128(out + 1, second);
        } else {
            _mm_storeu_si128(out, _mm_unpacklo_epi8(first, none));
            _mm_storeu_si128(out + 1, _mm_unpackhi_epi8(first, none));
            _mm_storeu_si128(out + 2, _mm_unpacklo_epi8(second, none));
            _mm_storeu_si128(out + 3, _mm_unpackhi_epi8(second, none));
        }
    }
    return i;
}
#endif

template <typename String>
void AppendHexTo(std::string_view bytes, String& out, HexCase letters, HexEngine engine) {
    const size_t start = out.size();
    out.resize(start + bytes.size() * 2);
    auto* to = out.data() + start;
    size_t done = 0;
#if defined(__SSE2__)
    if (engine == HexEngine::Simd) done = WriteSimd(bytes, to, letters);
#else
    (void)engine;
#endif
    WritePortable(bytes.substr(done), to + 2 * done, letters);
}

}  // namespace

bool HexSimdAvailable() {
#if defined(__SSE2__)
    return true;
#else
    return false;
#endif
}

HexEngine HexPreferredEngine() {
    return HexSimdAvailable() ? HexEngine::Simd : HexEngine::Portable;
}

void AppendHex(std::string_view bytes, std::u16string& out, HexCase letters, HexEngine engine) {
    AppendHexTo(bytes, out, letters, engine);
}

void AppendHex(std::string_view bytes, std::string& out, HexCase letters, HexEngine engine) {
    AppendHexTo(bytes, out, letters, engine);
}

std::string BytesToHex(std::string_view bytes, HexCase letters) {
    std::string out;
    AppendHex(bytes, out, letters);
    return out;
}

std::u16string BytesToHexText(std::string_view bytes, HexCase letters) {
    std::u16string out;
    AppendHex(bytes, out, letters);
    return out;
}

void AppendPercentHex(unsigned char byte, std::u16string& out) {
    const char16_t escape[3] = {u'%', static_cast<char16_t>(kUpperPairs[2 * byte]),
                                static_cast<char16_t>(kUpperPairs[2 * byte + 1])};
    out.append(escape, 3);
}

void HexPairReader::badPiece(std::u16string_view piece) {
    failed_ = true;
    hasFirst_ = false;
    // The piece is read as "0x" + piece, so that is what the message names.
    if (onBadPiece_ == OnBadPiece::Throw)
        throw ConversionError(NotAnIntegerMessage(u"0x" + std::u16string(piece)));
}

template <typename Char>
void HexPairReader::readPairs(std::basic_string_view<Char> text, std::string& bytes) {
    if (failed_ || text.empty()) return;
    const auto value = [](Char c) {
        return HexDigitValueOrNone(static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(c)));
    };
    const auto piece = [](std::initializer_list<Char> chars) {
        std::u16string units;
        for (const Char c : chars)
            units += static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(c));
        return units;
    };
    const size_t start = bytes.size();
    bytes.resize(start + (text.size() + 1) / 2);
    char* to = bytes.data() + start;
    size_t i = 0;
    if (hasFirst_) {
        const int high = value(static_cast<Char>(first_)), low = value(text[0]);
        if ((high | low) < 0) {
            bytes.resize(start);
            return badPiece(piece({static_cast<Char>(first_), text[0]}));
        }
        *to++ = static_cast<char>(high << 4 | low);
        hasFirst_ = false;
        i = 1;
    }
    for (; i + 1 < text.size(); i += 2) {
        const int high = value(text[i]), low = value(text[i + 1]);
        if ((high | low) < 0) {
            bytes.resize(static_cast<size_t>(to - bytes.data()));
            return badPiece(piece({text[i], text[i + 1]}));
        }
        *to++ = static_cast<char>(high << 4 | low);
    }
    if (i < text.size()) {
        first_ = static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(text[i]));
        hasFirst_ = true;
    }
    bytes.resize(static_cast<size_t>(to - bytes.data()));
}

void HexPairReader::read(std::u16string_view units, std::string& bytes) {
    readPairs(units, bytes);
}

void HexPairReader::read(std::string_view chars, std::string& bytes) {
    readPairs(chars, bytes);
}

void HexPairReader::finish(std::string& bytes) {
    if (!hasFirst_) return;
    hasFirst_ = false;
    const int value = HexDigitValueOrNone(first_);
    if (value < 0) return badPiece({&first_, 1});
    bytes += static_cast<char>(value);
}

}  // namespace marvessa
