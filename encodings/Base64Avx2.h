#pragma once

// The AVX2 kernels the Base64 encoders and decoders share.
#include "common/VectorEngine.h"

#if MARVESSA_HAS_AVX2_PATH
#include <immintrin.h>

namespace marvessa {

// Base64 with AVX2 after Muła and Lemire, "Faster Base64 Encoding and
// Decoding Using AVX2 Instructions" (2018): 24 bytes to 32 characters and back.

// The characters of eight groups: the 24 bytes from `in`, read as 16 bytes
// from `in` and 16 from `in + 12`.
MARVESSA_AVX2_TARGET inline __m256i EncodeEightGroups(const unsigned char* in, bool url = false) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 12));
    __m256i v = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    // Each group's bytes b0 b1 b2 as b1 b0 b2 b1, so that each 16-bit half
    // holds two of the 6-bit values.
    v = _mm256_shuffle_epi8(v, _mm256_setr_epi8(1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10,
                                                1, 0, 2, 1, 4, 3, 5, 4, 7, 6, 8, 7, 10, 9, 11, 10));
    // Moves each value into a byte of its own: the first and third by a
    // high multiply, the second and fourth by a low one.
    const __m256i ac = _mm256_mulhi_epu16(_mm256_and_si256(v, _mm256_set1_epi32(0x0FC0FC00)),
                                          _mm256_set1_epi32(0x04000040));
    const __m256i bd = _mm256_mullo_epi16(_mm256_and_si256(v, _mm256_set1_epi32(0x003F03F0)),
                                          _mm256_set1_epi32(0x01000010));
    const __m256i values = _mm256_or_si256(ac, bd);
    // Each value plus the offset of its range: A-Z, a-z, 0-9, and "+" and "/"
    // ("-" and "_" in the URL alphabet).
    const char plus62 = static_cast<char>((url ? '-' : '+') - 62);
    const char slash63 = static_cast<char>((url ? '_' : '/') - 63);
    __m256i range = _mm256_subs_epu8(values, _mm256_set1_epi8(51));
    const __m256i upper = _mm256_cmpgt_epi8(_mm256_set1_epi8(26), values);
    range = _mm256_or_si256(range, _mm256_and_si256(upper, _mm256_set1_epi8(13)));
    const __m256i offsets = _mm256_setr_epi8(
        'a' - 26, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52,
        '0' - 52, '0' - 52, plus62, slash63, 'A', 0, 0, 'a' - 26, '0' - 52, '0' - 52, '0' - 52,
        '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, '0' - 52, plus62, slash63,
        'A', 0, 0);
    return _mm256_add_epi8(_mm256_shuffle_epi8(offsets, range), values);
}

// Decodes blocks of 32 alphabet characters while they last, storing 32 bytes
// (24 of them decoded) a block; answers where the first block with another
// character, or less than a block, starts.
MARVESSA_AVX2_TARGET inline const unsigned char* DecodeBlocksAvx2(const unsigned char* in,
                                                                  const unsigned char* end,
                                                                  unsigned char*& out) {
    // A character's high and low nibble give bits that have one in common
    // only outside the alphabet.
    const __m256i lowBits = _mm256_setr_epi8(
        0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B,
        0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B,
        0x1B, 0x1A);
    const __m256i highBits = _mm256_setr_epi8(
        0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
        0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
        0x10, 0x10);
    // What each range adds to make the value, by high nibble ("/" apart).
    const __m256i shifts = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0,
                                            0, 0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0,
                                            0, 0);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    const __m256i slash = _mm256_set1_epi8('/');
    const __m256i packBytes = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1,
                                               -1, 2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1,
                                               -1, -1);
    const __m256i packLanes = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, -1, -1);
    for (; end - in >= 32; in += 32, out += 24) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi32(v, 4), nibble);
        const __m256i low = _mm256_and_si256(v, nibble);
        if (!_mm256_testz_si256(_mm256_shuffle_epi8(lowBits, low),
                                _mm256_shuffle_epi8(highBits, high)))
            break;
        const __m256i shift =
            _mm256_shuffle_epi8(shifts, _mm256_add_epi8(_mm256_cmpeq_epi8(v, slash), high));
        const __m256i values = _mm256_add_epi8(v, shift);
        // Four 6-bit values into three bytes: pairs into 12 bits, then into 24.
        const __m256i pairs = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
        const __m256i words = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(words, packBytes),
                                                          packLanes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), bytes);
    }
    return in;
}

}  // namespace marvessa

#endif
