/*
 * Turns bytes into hexadecimal digits and digits back into bytes, for char and UTF-16 text alike.
 * On the way out, the append functions grow the string once and Write fills it, by vector blocks
 * first where the engine allows them and by table for the rest. On the way in, HexReader::read
 * decodes and carries an open pair, a character count and a lasting failure from one piece to the
 * next, so finish must follow the last piece. HexPairReader fixes the policy and turns a failure
 * into an exception or a flag.
 */
#include "common/Hex.h"

#include "common/Errors.h"

#if MARVESSA_HAS_AVX2_PATH
#include <immintrin.h>
#endif

namespace marvessa {
namespace {

// Both digits of every byte value, so each byte costs one load and one store.
constexpr std::array<char, 512> MakePairTable(HexCase letters) {
    const char* digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::array<char, 512> table{};
    // Entry 2 * byte holds the high digit and the next one the low digit: 0x4F fills entries 158
    // and 159 with '4' and 'F'.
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

#if MARVESSA_HAS_AVX2_PATH
// Thirty-two bytes at a time: each nibble plus '0', plus the gap to the
// letters where it is above 9. Answers how many bytes it wrote the digits of.
template <typename Char>
MARVESSA_AVX2_TARGET size_t WriteAvx2(std::string_view bytes, Char* to, HexCase letters) {
    const __m256i lowNibble = _mm256_set1_epi8(0x0F), nine = _mm256_set1_epi8(9);
    const __m256i zero = _mm256_set1_epi8('0');
    // The gap is 7 for 'A' and 39 for 'a': nibble 10 gives 48 + 10 + 7 = 65, which is 'A', while
    // nibble 9 gets no gap and gives 57, which is '9'.
    const __m256i letterGap =
        _mm256_set1_epi8(static_cast<char>((letters == HexCase::Upper ? 'A' : 'a') - '9' - 1));
    const auto digits = [&](__m256i nibbles) MARVESSA_AVX2_TARGET {
        const __m256i gaps = _mm256_and_si256(_mm256_cmpgt_epi8(nibbles, nine), letterGap);
        return _mm256_add_epi8(_mm256_add_epi8(nibbles, zero), gaps);
    };
    size_t i = 0;
    for (; i + 32 <= bytes.size(); i += 32, to += 64) {
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes.data() + i));
        // AVX2 has no shift of single bytes, so the 16-bit shift lets bits of the neighbouring
        // byte in; the mask drops them again.
        const __m256i high = digits(_mm256_and_si256(_mm256_srli_epi16(in, 4), lowNibble));
        const __m256i low = digits(_mm256_and_si256(in, lowNibble));
        // Unpacking works within each 128-bit lane: bytes 0-7 and 16-23, then
        // 8-15 and 24-31; the permutes put them back in order.
        const __m256i lower = _mm256_unpacklo_epi8(high, low), upper = _mm256_unpackhi_epi8(high, low);
        // 0x20 joins the two low lanes, the digits of bytes 0-15, and 0x31 the two high lanes,
        // those of bytes 16-31.
        const __m256i first = _mm256_permute2x128_si256(lower, upper, 0x20);
        const __m256i second = _mm256_permute2x128_si256(lower, upper, 0x31);
        auto* out = reinterpret_cast<__m256i*>(to);
        if constexpr (sizeof(Char) == 1) {
            _mm256_storeu_si256(out, first);
            _mm256_storeu_si256(out + 1, second);
        } else {
            _mm256_storeu_si256(out, _mm256_cvtepu8_epi16(_mm256_castsi256_si128(first)));
            _mm256_storeu_si256(out + 1, _mm256_cvtepu8_epi16(_mm256_extracti128_si256(first, 1)));
            _mm256_storeu_si256(out + 2, _mm256_cvtepu8_epi16(_mm256_castsi256_si128(second)));
            _mm256_storeu_si256(out + 3, _mm256_cvtepu8_epi16(_mm256_extracti128_si256(second, 1)));
        }
    }
    return i;
}
#endif

template <typename Char>
Char* Write(std::string_view bytes, Char* to, HexCase letters, VectorEngine engine) {
    size_t done = 0;
#if MARVESSA_HAS_AVX2_PATH
    if (UsableVectorEngine(engine) == VectorEngine::Avx2) done = WriteAvx2(bytes, to, letters);
#else
    (void)engine;
#endif
    // done is a multiple of 32, or 0 without the vector path, so the table takes what is left: of
    // 70 bytes the vectors write 64, and the digits of the last 6 start at to + 128.
    WritePortable(bytes.substr(done), to + 2 * done, letters);
    return to + 2 * bytes.size();
}

template <typename String>
void AppendHexTo(std::string_view bytes, String& out, HexCase letters, VectorEngine engine) {
    // The old size is kept so that the digits land after the existing text. The pointer is taken
    // after the resize, since growing may move the storage; for the same reason bytes must not
    // view out itself.
    const size_t start = out.size();
    out.resize(start + bytes.size() * 2);
    Write(bytes, out.data() + start, letters, engine);
}

}  // namespace

void AppendHex(std::string_view bytes, std::u16string& out, HexCase letters, VectorEngine engine) {
    AppendHexTo(bytes, out, letters, engine);
}

void AppendHex(std::string_view bytes, std::string& out, HexCase letters, VectorEngine engine) {
    AppendHexTo(bytes, out, letters, engine);
}

char* WriteHex(std::string_view bytes, char* out, HexCase letters, VectorEngine engine) {
    return Write(bytes, out, letters, engine);
}

char16_t* WriteHex(std::string_view bytes, char16_t* out, HexCase letters, VectorEngine engine) {
    return Write(bytes, out, letters, engine);
}

std::string BytesToHex(std::string_view bytes, HexCase letters) {
    std::string out;
    AppendHex(bytes, out, letters);
    return out;
}

std::string ByteLiteral(unsigned char byte, HexCase letters) {
    const char bytes[1] = {static_cast<char>(byte)};
    return "0x" + BytesToHex({bytes, 1}, letters);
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

void HexReader::fail(std::u16string piece, uint64_t position) {
    failed_ = true;
    hasFirst_ = false;
    badPiece_ = std::move(piece);
    badPosition_ = position;
}

template <typename Char>
char* HexReader::read(std::basic_string_view<Char> text, char* out) {
    if (failed_) return out;
    // Through the unsigned type first, or a signed char from 0x80 up would be sign-extended: 0xE9
    // must become 0x00E9, not 0xFFE9, in the piece that is reported.
    const auto unit = [](Char c) { return static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(c)); };
    const bool skipsSpaces = policy_.spaces == HexReading::Spaces::Skipped;
    const size_t size = text.size();
    size_t i = 0;
    while (i < size) {
        // Whole pairs with nothing open go two characters at a time; anything
        // else (a space, a bad character, a pair cut by the piece) one at a
        // time below.
        if (!hasFirst_) {
            for (; i + 2 <= size; i += 2) {
                const int high = HexDigitValueOrNone(unit(text[i])), low = HexDigitValueOrNone(unit(text[i + 1]));
                // A value of -1 has its sign bit set, so the OR is negative when either character
                // is no digit.
                if ((high | low) < 0) break;
                *out++ = static_cast<char>(high << 4 | low);
            }
            if (i == size) break;
        }
        const char16_t c = unit(text[i++]);
        if (skipsSpaces && (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n')) continue;
        const int value = HexDigitValueOrNone(c);
        if (!hasFirst_) {
            // In Pair mode a first character that is no digit is held all the same, since the
            // refusal names both. For 41G0 that mode fails on G0 at position 4, while Character
            // mode fails here on G at position 3.
            if (value < 0 && policy_.names == HexReading::Refusal::Character) {
                fail({c}, seen_ + i);
                return out;
            }
            first_ = c;
            hasFirst_ = true;
            continue;
        }
        hasFirst_ = false;
        const int high = HexDigitValueOrNone(first_);
        if ((high | value) < 0) {
            fail(policy_.names == HexReading::Refusal::Pair ? std::u16string{first_, c} : std::u16string{c},
                 seen_ + i);
            return out;
        }
        *out++ = static_cast<char>(high << 4 | value);
    }
    // Added once the whole piece is through, because the positions given to fail above are seen_
    // plus the index within this piece.
    seen_ += size;
    return out;
}

template <typename Char>
bool HexReader::feedString(std::basic_string_view<Char> text, std::string& bytes) {
    const size_t start = bytes.size();
    // Room for the most this piece can yield, counting a digit held from before: with one open, 3
    // characters complete 2 bytes. The second resize cuts it to what was written, which after a
    // failure still keeps the bytes ahead of the bad piece.
    bytes.resize(start + mostBytesFor(text.size()));
    const char* end = read(text, bytes.data() + start);
    bytes.resize(static_cast<size_t>(end - bytes.data()));
    return !failed_;
}

bool HexReader::feed(std::u16string_view units, std::string& bytes) { return feedString(units, bytes); }

bool HexReader::feed(std::string_view chars, std::string& bytes) { return feedString(chars, bytes); }

char* HexReader::feed(std::string_view chars, char* out) { return read(chars, out); }

bool HexReader::finish(std::string& bytes) {
    if (failed_) return false;
    if (!hasFirst_) return true;
    hasFirst_ = false;
    const int value = HexDigitValueOrNone(first_);
    if (policy_.oddDigit == HexReading::OddDigit::Refused) {
        fail({}, seen_);
        return false;
    }
    if (value < 0) {
        fail({first_}, seen_);
        return false;
    }
    // The lone digit is the low nibble: a final F adds 0x0F.
    bytes += static_cast<char>(value);
    return true;
}

void HexPairReader::badPiece() const {
    // The piece is read as "0x" + piece, so that is what the message names.
    if (onBadPiece_ == OnBadPiece::Throw)
        throw ConversionError(NotAnIntegerMessage(u"0x" + std::u16string(reader_.badPiece())));
}

// The check for an earlier failure keeps the exception to one: after it, further pieces are
// ignored without another throw.
void HexPairReader::read(std::u16string_view units, std::string& bytes) {
    if (!reader_.failed() && !reader_.feed(units, bytes)) badPiece();
}

void HexPairReader::read(std::string_view chars, std::string& bytes) {
    if (!reader_.failed() && !reader_.feed(chars, bytes)) badPiece();
}

void HexPairReader::finish(std::string& bytes) {
    if (!reader_.failed() && !reader_.finish(bytes)) badPiece();
}

}  // namespace marvessa
