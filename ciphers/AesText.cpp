#include "ciphers/AesText.h"

#include "common/Errors.h"
#include "common/Hex.h"
#include "common/Surrogates.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace marvessa {
namespace {

// One left-to-right pass without overlapping matches.
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view from,
                          std::u16string_view to) {
    std::u16string out;
    out.reserve(text.size());
    size_t start = 0;
    for (size_t found; (found = text.find(from, start)) != std::u16string_view::npos;
         start = found + from.size()) {
        out.append(text, start, found - start);
        out.append(to);
    }
    out.append(text, start);
    return out;
}

size_t KeyBytesOf(AesKeySize keySize) {
    switch (keySize) {
        case AesKeySize::Key128:
            return 16;
        case AesKeySize::Key192:
            return 24;
        case AesKeySize::Key256:
            return 32;
    }
    throw std::invalid_argument("unknown AES key size");
}

// Pieces are worked through in slices of this many units, so that every
// buffer between the text and the hex stays in the processor's cache.
constexpr size_t kSliceUnits = 16 * 1024;

// Where the first CR is, or the size when there is none.
size_t FindCr(std::u16string_view units) {
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(u'\r');
    for (; i + 8 <= units.size(); i += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units.data() + i));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(eight, cr)))
            return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask))) / 2;
    }
#endif
    for (; i < units.size(); ++i)
        if (units[i] == u'\r') return i;
    return units.size();
}

// Uppercase hex of whole blocks, two units per byte; the same digits as
// AppendHex, sixteen bytes at a time where SSE2 is there.
void AppendBlocksAsHex(std::string_view blocks, std::u16string& out) {
    const size_t start = out.size();
    out.resize(start + 2 * blocks.size());
#if defined(__SSE2__)
    char16_t* to = out.data() + start;
    const __m128i lowNibble = _mm_set1_epi8(0x0F), nine = _mm_set1_epi8(9);
    const __m128i zero = _mm_set1_epi8('0'), letterGap = _mm_set1_epi8('A' - '9' - 1);
    const auto digits = [&](__m128i nibbles) {
        const __m128i letters = _mm_and_si128(_mm_cmpgt_epi8(nibbles, nine), letterGap);
        return _mm_add_epi8(_mm_add_epi8(nibbles, zero), letters);
    };
    const __m128i none = _mm_setzero_si128();
    for (size_t i = 0; i < blocks.size(); i += 16, to += 32) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks.data() + i));
        const __m128i high = digits(_mm_and_si128(_mm_srli_epi16(bytes, 4), lowNibble));
        const __m128i low = digits(_mm_and_si128(bytes, lowNibble));
        const __m128i first = _mm_unpacklo_epi8(high, low), second = _mm_unpackhi_epi8(high, low);
        auto* units = reinterpret_cast<__m128i*>(to);
        _mm_storeu_si128(units, _mm_unpacklo_epi8(first, none));
        _mm_storeu_si128(units + 1, _mm_unpackhi_epi8(first, none));
        _mm_storeu_si128(units + 2, _mm_unpacklo_epi8(second, none));
        _mm_storeu_si128(units + 3, _mm_unpackhi_epi8(second, none));
    }
#else
    out.resize(start);
    AppendHex(blocks, out);
#endif
}

// Appends the longest run of ASCII units at the start of `units` as bytes,
// the same bytes code page 936 gives them; answers how many it took.
size_t AppendAsciiPrefix(std::u16string_view units, std::string& bytes) {
    const size_t start = bytes.size();
    bytes.resize(start + units.size());
    char* to = bytes.data() + start;
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i beyondAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
    for (; i + 16 <= units.size(); i += 16) {
        const auto* from = reinterpret_cast<const __m128i*>(units.data() + i);
        const __m128i a = _mm_loadu_si128(from), b = _mm_loadu_si128(from + 1);
        const __m128i high = _mm_and_si128(_mm_or_si128(a, b), beyondAscii);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_packus_epi16(a, b));
    }
#endif
    for (; i < units.size() && units[i] < 0x80; ++i) to[i] = static_cast<char>(units[i]);
    bytes.resize(start + i);
    return i;
}

// Keeps the bytes a whole number of blocks left over at the front.
void DropWholeBlocks(std::string& bytes) {
    bytes.erase(0, bytes.size() / 16 * 16);
}

}  // namespace

std::u16string_view LineBreakNormalizer::apply(std::u16string_view units,
                                               std::u16string& scratch) {
    if (units.empty()) return units;
    // The three passes only ever change a CR and what touches it, so a piece
    // without one passes as it is.
    if (!pendingCr_ && FindCr(units) == units.size()) {
        afterLf_ = units.back() == u'\n';
        return units;
    }
    scratch.resize(units.size() + 1);
    char16_t* const begin = scratch.data();
    char16_t* to = begin;
    for (const char16_t unit : units) {
        if (pendingCr_) {
            pendingCr_ = false;
            if (unit == u'\n') {  // CR LF
                *to++ = u'\n';
                afterLf_ = true;
                continue;
            }
            // A CR after an LF belongs to it (LF CR); any other turns into LF.
            if (!afterLf_) *to++ = u'\n';
            afterLf_ = false;
        }
        if (unit == u'\r') {
            pendingCr_ = true;
        } else {
            *to++ = unit;
            afterLf_ = unit == u'\n';
        }
    }
    scratch.resize(static_cast<size_t>(to - begin));
    return scratch;
}

void LineBreakNormalizer::finish(std::u16string& out) {
    if (pendingCr_ && !afterLf_) out += u'\n';
    pendingCr_ = afterLf_ = false;
}

std::u16string NormalizeLineBreaks(std::u16string_view text, LineBreakStyle style) {
    if (text.find_first_of(u"\r\n") == std::u16string_view::npos) return std::u16string(text);
    LineBreakNormalizer normalizer;
    std::u16string scratch;
    std::u16string lf(normalizer.apply(text, scratch));
    normalizer.finish(lf);
    switch (style) {
        case LineBreakStyle::CrLf:
            return ReplaceAll(lf, u"\n", u"\r\n");
        case LineBreakStyle::Cr:
            return ReplaceAll(lf, u"\n", u"\r");
        case LineBreakStyle::Removed:
            return ReplaceAll(lf, u"\n", u"");
        case LineBreakStyle::Lf:
            break;
    }
    return lf;
}

void HexPieceReader::Fail(std::u16string_view piece) {
    // The piece is read as "0x" + piece, so that is what the message names.
    throw ConversionError(NotAnIntegerMessage(u"0x" + std::u16string(piece)));
}

void HexPieceReader::read(std::u16string_view units, std::string& bytes) {
    if (units.empty()) return;
    const size_t start = bytes.size();
    bytes.resize(start + (units.size() + 1) / 2);
    char* to = bytes.data() + start;
    size_t i = 0;
    if (hasFirstUnit_) {
        const char16_t piece[2] = {firstUnit_, units[0]};
        const int high = HexDigitValueOrNone(piece[0]), low = HexDigitValueOrNone(piece[1]);
        if ((high | low) < 0) Fail({piece, 2});
        *to++ = static_cast<char>(high << 4 | low);
        hasFirstUnit_ = false;
        i = 1;
    }
    for (; i + 1 < units.size(); i += 2) {
        const int high = HexDigitValueOrNone(units[i]), low = HexDigitValueOrNone(units[i + 1]);
        if ((high | low) < 0) Fail(units.substr(i, 2));
        *to++ = static_cast<char>(high << 4 | low);
    }
    if (i < units.size()) {
        firstUnit_ = units[i];
        hasFirstUnit_ = true;
    }
    bytes.resize(static_cast<size_t>(to - bytes.data()));
}

void HexPieceReader::finish(std::string& bytes) {
    if (!hasFirstUnit_) return;
    hasFirstUnit_ = false;
    const int value = HexDigitValueOrNone(firstUnit_);
    if (value < 0) Fail({&firstUnit_, 1});
    bytes += static_cast<char>(value);
}

std::string HexTextToBytes(std::u16string_view hexText) {
    HexPieceReader reader;
    std::string bytes;
    reader.read(hexText, bytes);
    reader.finish(bytes);
    return bytes;
}

AesKeySchedule AesScheduleFromKeyText(std::u16string_view key, AesKeySize keySize,
                                      AesKeySchedule::Use use) {
    std::array<uint8_t, 32> raw{};
    const size_t size = KeyBytesOf(keySize);
    for (size_t i = 0; i < std::min(key.size(), size); ++i)
        raw[i] = key[i] < 0x80 ? static_cast<uint8_t>(key[i]) : uint8_t{'?'};
    return AesKeySchedule(std::span<const uint8_t>(raw.data(), size), use);
}

AesEncryptTransform::AesEncryptTransform(std::u16string_view key, AesKeySize keySize)
    : schedule_(AesScheduleFromKeyText(key, keySize, AesKeySchedule::Use::Encryption)) {}

void AesEncryptTransform::encryptWholeBlocks(std::u16string& out) {
    const size_t blocks = bytes_.size() / 16;
    if (blocks == 0) return;
    auto* data = reinterpret_cast<uint8_t*>(bytes_.data());
    AesEncryptBlocks(schedule_.words(), data, data, blocks);
    AppendBlocksAsHex(std::string_view(bytes_.data(), blocks * 16), out);
    DropWholeBlocks(bytes_);
}

void AesEncryptTransform::feed(std::u16string_view units, std::u16string& out) {
    for (size_t start = 0; start < units.size(); start += kSliceUnits) {
        encode(normalizer_.apply(units.substr(start, kSliceUnits), normalized_));
        encryptWholeBlocks(out);
    }
}

void AesEncryptTransform::encode(std::u16string_view units) {
    if (units.empty()) return;
    // ASCII is its own code page 936 form; the encoder takes the rest, and
    // all of a piece after one that ended in a high surrogate it holds.
    const size_t ascii = encoderHoldsHalf_ ? 0 : AppendAsciiPrefix(units, bytes_);
    encoder_.encode(units.substr(ascii), bytes_);
    encoderHoldsHalf_ = IsHighSurrogate(units.back());
}

void AesEncryptTransform::finish(std::u16string& out) {
    normalized_.clear();
    normalizer_.finish(normalized_);
    encode(normalized_);
    encoder_.finish(bytes_);
    // Nothing records how much zero fill the last block gets: decryption
    // gives it back as U+0000 characters.
    if (bytes_.size() % 16 != 0) bytes_.resize(bytes_.size() / 16 * 16 + 16, '\0');
    encryptWholeBlocks(out);
}

AesDecryptTransform::AesDecryptTransform(std::u16string_view key, AesKeySize keySize)
    : schedule_(AesScheduleFromKeyText(key, keySize, AesKeySchedule::Use::Decryption)) {}

void AesDecryptTransform::decryptWholeBlocks(std::u16string& out) {
    const size_t blocks = bytes_.size() / 16;
    if (blocks == 0) return;
    auto* data = reinterpret_cast<uint8_t*>(bytes_.data());
    AesDecryptBlocks(schedule_.words(), data, data, blocks);
    decode(std::string_view(bytes_.data(), blocks * 16), out);
    DropWholeBlocks(bytes_);
}

void AesDecryptTransform::decode(std::string_view plain, std::u16string& out) {
    decoded_.clear();
    decoder_.decode(plain, decoded_);
    out.append(normalizer_.apply(decoded_, normalized_));
}

void AesDecryptTransform::feed(std::u16string_view units, std::u16string& out) {
    for (size_t start = 0; start < units.size(); start += kSliceUnits) {
        hex_.read(units.substr(start, kSliceUnits), bytes_);
        decryptWholeBlocks(out);
    }
}

void AesDecryptTransform::finish(std::u16string& out) {
    hex_.finish(bytes_);
    if (bytes_.size() % 16 != 0) throw AesError(u"Invalid buffer size for decryption");
    decryptWholeBlocks(out);
    decoded_.clear();
    decoder_.finish(decoded_);
    out.append(normalizer_.apply(decoded_, normalized_));
    normalizer_.finish(out);
}

std::u16string AesEncryptTextToHex(std::u16string_view text, std::u16string_view key,
                                   AesKeySize keySize) {
    AesEncryptTransform transform(key, keySize);
    return TransformWhole(transform, text);
}

std::u16string AesDecryptHexToText(std::u16string_view hexText, std::u16string_view key,
                                   AesKeySize keySize) {
    AesDecryptTransform transform(key, keySize);
    return TransformWhole(transform, hexText);
}

}  // namespace marvessa
