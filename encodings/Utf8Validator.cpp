#include "encodings/Utf8Validator.h"

#include "common/Errors.h"

#include <algorithm>
#include <cstring>
#include <string>

#if MARVESSA_HAS_AVX2_PATH
#include <immintrin.h>
#endif

namespace marvessa {
namespace {

[[noreturn]] void IllFormed() {
    throw EncodingError(std::u16string(kNoMappingMessage));
}

#if MARVESSA_HAS_AVX2_PATH

// Error bits the lookups give a pair of bytes (the first byte's high and low
// nibble, the second's high nibble); a pair is wrong where all three agree.
constexpr uint8_t kTooShort = 1 << 0;   // a lead or ASCII, then a lead or ASCII where a trail must be
constexpr uint8_t kTooLong = 1 << 1;    // ASCII, then a trail
constexpr uint8_t kOverlong3 = 1 << 2;  // E0 80..9F
constexpr uint8_t kTooLarge = 1 << 3;   // F4 90..BF, F5..FF
constexpr uint8_t kSurrogate = 1 << 4;  // ED A0..BF
constexpr uint8_t kOverlong2 = 1 << 5;  // C0, C1
constexpr uint8_t kTooLarge1000 = 1 << 6;
constexpr uint8_t kOverlong4 = 1 << 6;  // F0 80..8F
constexpr uint8_t kTwoTrails = 1 << 7;  // a trail after a trail, unless a lead two or three back asks for it
constexpr uint8_t kCarry = kTooShort | kTooLong | kTwoTrails;

MARVESSA_AVX2_TARGET inline __m256i Table(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4,
                                          uint8_t b5, uint8_t b6, uint8_t b7, uint8_t b8, uint8_t b9,
                                          uint8_t b10, uint8_t b11, uint8_t b12, uint8_t b13,
                                          uint8_t b14, uint8_t b15) {
    const __m128i lane = _mm_setr_epi8(
        static_cast<char>(b0), static_cast<char>(b1), static_cast<char>(b2), static_cast<char>(b3),
        static_cast<char>(b4), static_cast<char>(b5), static_cast<char>(b6), static_cast<char>(b7),
        static_cast<char>(b8), static_cast<char>(b9), static_cast<char>(b10),
        static_cast<char>(b11), static_cast<char>(b12), static_cast<char>(b13),
        static_cast<char>(b14), static_cast<char>(b15));
    return _mm256_broadcastsi128_si256(lane);
}

MARVESSA_AVX2_TARGET inline __m256i HighNibbles(__m256i v) {
    return _mm256_and_si256(_mm256_srli_epi16(v, 4), _mm256_set1_epi8(0x0F));
}

// The block's bytes moved on by N, the last N bytes of `previous` coming in.
template <int N>
MARVESSA_AVX2_TARGET inline __m256i Earlier(__m256i input, __m256i previous) {
    return _mm256_alignr_epi8(input, _mm256_permute2x128_si256(previous, input, 0x21), 16 - N);
}

MARVESSA_AVX2_TARGET inline __m256i BlockErrors(__m256i input, __m256i previous) {
    const __m256i previous1 = Earlier<1>(input, previous);
    const __m256i byte1High = _mm256_shuffle_epi8(
        Table(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
              kTwoTrails, kTwoTrails, kTwoTrails, kTwoTrails, kTooShort | kOverlong2, kTooShort,
              kTooShort | kOverlong3 | kSurrogate,
              kTooShort | kTooLarge | kTooLarge1000 | kOverlong4),
        HighNibbles(previous1));
    constexpr uint8_t kLarge = kCarry | kTooLarge | kTooLarge1000;
    const __m256i byte1Low = _mm256_shuffle_epi8(
        Table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
              kCarry | kTooLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge, kLarge,
              kLarge | kSurrogate, kLarge, kLarge),
        _mm256_and_si256(previous1, _mm256_set1_epi8(0x0F)));
    constexpr uint8_t kTrail = kTooLong | kOverlong2 | kTwoTrails;
    const __m256i byte2High = _mm256_shuffle_epi8(
        Table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
              kTooShort, kTrail | kOverlong3 | kTooLarge1000 | kOverlong4,
              kTrail | kOverlong3 | kTooLarge, kTrail | kSurrogate | kTooLarge,
              kTrail | kSurrogate | kTooLarge, kTooShort, kTooShort, kTooShort, kTooShort),
        HighNibbles(input));
    const __m256i special = _mm256_and_si256(_mm256_and_si256(byte1High, byte1Low), byte2High);
    // A trail two or three bytes after a lead of three or four is asked for:
    // there the two-trails bit must be set, elsewhere it must not.
    const __m256i third = _mm256_subs_epu8(Earlier<2>(input, previous), _mm256_set1_epi8(0xE0 - 0x80));
    const __m256i fourth = _mm256_subs_epu8(Earlier<3>(input, previous), _mm256_set1_epi8(0xF0 - 0x80));
    const __m256i asked = _mm256_and_si256(_mm256_or_si256(third, fourth),
                                           _mm256_set1_epi8(static_cast<char>(0x80)));
    return _mm256_xor_si256(asked, special);
}

// Non-zero where the block's last three bytes start a sequence longer than
// what is left of the block.
MARVESSA_AVX2_TARGET inline __m256i Incomplete(__m256i input) {
    const __m256i most = _mm256_setr_epi8(
        -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
        -1, -1, -1, -1, -1, -1, static_cast<char>(0xF0 - 1), static_cast<char>(0xE0 - 1),
        static_cast<char>(0xC0 - 1));
    return _mm256_subs_epu8(input, most);
}

// Checks `blocks` blocks of 32 bytes after `previous`, which becomes the last
// of them; answers whether all were well-formed so far.
MARVESSA_AVX2_TARGET bool CheckBlocksAvx2(const unsigned char* data, size_t blocks,
                                          unsigned char* previousBytes) {
    __m256i previous = _mm256_load_si256(reinterpret_cast<const __m256i*>(previousBytes));
    __m256i incomplete = Incomplete(previous);
    __m256i errors = _mm256_setzero_si256();
    for (size_t block = 0; block < blocks; ++block, data += 32) {
        const __m256i input = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data));
        if (_mm256_movemask_epi8(input) == 0) {
            // All ASCII: only a sequence the last block left open is wrong.
            errors = _mm256_or_si256(errors, incomplete);
            incomplete = _mm256_setzero_si256();
        } else {
            errors = _mm256_or_si256(errors, BlockErrors(input, previous));
            incomplete = Incomplete(input);
        }
        previous = input;
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(previousBytes), previous);
    return _mm256_testz_si256(errors, errors);
}

#endif

}  // namespace

Utf8Validator::Utf8Validator(VectorEngine engine)
    : engine_(UsableVectorEngine(engine)) {}

void Utf8Validator::check(std::string_view bytes) {
#if MARVESSA_HAS_AVX2_PATH
    if (engine_ == VectorEngine::Avx2) {
        if (bytes.empty()) return;  // and data() may be null
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        size_t size = bytes.size();
        if (restSize_ > 0) {
            const size_t taken = std::min(size, kBlock - restSize_);
            std::memcpy(rest_ + restSize_, data, taken);
            restSize_ += taken;
            data += taken;
            size -= taken;
            if (restSize_ < kBlock) {
                checkRestAhead();
                return;
            }
            if (!CheckBlocksAvx2(rest_, 1, previous_)) IllFormed();
            restSize_ = 0;
        }
        if (!CheckBlocksAvx2(data, size / kBlock, previous_)) IllFormed();
        restSize_ = size % kBlock;
        std::memcpy(rest_, data + size - restSize_, restSize_);
        checkRestAhead();
        return;
    }
#endif
    portable_.check(bytes);
}

#if MARVESSA_HAS_AVX2_PATH
// The bytes short of a whole block wait for the next piece, but their verdict
// must not: a caller passes on the bytes it checked, and an ill-formed byte
// among them would go out before the error. So they are checked now as far as
// the last sequence that is still open, with ASCII after it, on a copy of the
// state; the real check of the block comes once it is whole.
namespace {

// The length of the sequence a byte starts; 1 for a byte that can never start
// one, so that it is judged at once.
size_t SequenceLengthOf(unsigned char byte) {
    return byte >= 0xF5u ? 1 : byte >= 0xF0u ? 4 : byte >= 0xE0u ? 3 : byte >= 0xC2u ? 2 : 1;
}

// The smallest second byte a lead byte allows.
unsigned char LowestSecondByte(unsigned char lead) {
    return lead == 0xE0u ? 0xA0u : lead == 0xF0u ? 0x90u : 0x80u;
}

}  // namespace

// The bytes of a block wait for the next block, whose first bytes may finish
// their last sequence, but their verdict must not: a caller passes on the bytes
// it checked, and an ill-formed byte among them would go out before the
// error. So the bytes so far are checked now as if the input ended after them,
// a sequence still open finished in the way every byte allows, on a copy of
// the state; the real check comes with the next block.
void Utf8Validator::checkRestAhead() const {
    // The byte `back` places before the end of the input so far.
    const auto fromEnd = [this](size_t back) {
        return back <= restSize_ ? rest_[restSize_ - back] : previous_[kBlock - (back - restSize_)];
    };
    alignas(kBlock) unsigned char blocks[2 * kBlock] = {};
    std::memcpy(blocks, rest_, restSize_);
    size_t end = restSize_;
    for (size_t back = 1; back <= 3; ++back) {
        const unsigned char byte = fromEnd(back);
        if ((byte & 0xC0u) == 0x80u) continue;
        const size_t length = SequenceLengthOf(byte);
        for (size_t present = back; present < length; ++present)
            blocks[end++] = present == 1 ? LowestSecondByte(byte) : 0x80u;
        break;
    }
    alignas(kBlock) unsigned char previous[kBlock];
    std::memcpy(previous, previous_, kBlock);
    if (!CheckBlocksAvx2(blocks, end > kBlock ? 2 : 1, previous)) IllFormed();
}
#endif

void Utf8Validator::finish() {
#if MARVESSA_HAS_AVX2_PATH
    if (engine_ == VectorEngine::Avx2) {
        // ASCII after the end: a sequence still open is cut off.
        std::memset(rest_ + restSize_, 0, kBlock - restSize_);
        const bool wellFormed = CheckBlocksAvx2(rest_, 1, previous_);
        std::memset(previous_, 0, kBlock);
        restSize_ = 0;
        if (!wellFormed) IllFormed();
        return;
    }
#endif
    portable_.finishCheck();
}

}  // namespace marvessa
