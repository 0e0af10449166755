#include "ciphers/AesHardware.h"

#include <stdexcept>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MARVESSA_AES_TARGET __attribute__((target("aes,sse4.1")))
#endif

namespace marvessa::aes_hardware {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// ECB has no chaining, so eight blocks go through each round together and
// the instructions' latency overlaps.
constexpr size_t kLanes = 8;

template <int Rounds>
MARVESSA_AES_TARGET void Encrypt(const uint32_t* schedule, const uint8_t* input, uint8_t* output,
                                 size_t count) {
    __m128i key[Rounds + 1];
    for (int r = 0; r <= Rounds; ++r)
        key[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(schedule + 4 * r));
    const auto* in = reinterpret_cast<const __m128i*>(input);
    auto* out = reinterpret_cast<__m128i*>(output);
    size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        __m128i b[kLanes];
        for (size_t j = 0; j < kLanes; ++j) b[j] = _mm_xor_si128(_mm_loadu_si128(in + i + j), key[0]);
        for (int r = 1; r < Rounds; ++r)
            for (size_t j = 0; j < kLanes; ++j) b[j] = _mm_aesenc_si128(b[j], key[r]);
        for (size_t j = 0; j < kLanes; ++j)
            _mm_storeu_si128(out + i + j, _mm_aesenclast_si128(b[j], key[Rounds]));
    }
    for (; i < count; ++i) {
        __m128i b = _mm_xor_si128(_mm_loadu_si128(in + i), key[0]);
        for (int r = 1; r < Rounds; ++r) b = _mm_aesenc_si128(b, key[r]);
        _mm_storeu_si128(out + i, _mm_aesenclast_si128(b, key[Rounds]));
    }
}

// The equivalent inverse cipher, which is what AESDEC computes: round keys
// from the last to the first, the inner ones already through InvMixColumns.
template <int Rounds>
MARVESSA_AES_TARGET void Decrypt(const uint32_t* schedule, const uint8_t* input, uint8_t* output,
                                 size_t count) {
    __m128i key[Rounds + 1];
    for (int r = 0; r <= Rounds; ++r)
        key[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(schedule + 4 * r));
    const auto* in = reinterpret_cast<const __m128i*>(input);
    auto* out = reinterpret_cast<__m128i*>(output);
    size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        __m128i b[kLanes];
        for (size_t j = 0; j < kLanes; ++j)
            b[j] = _mm_xor_si128(_mm_loadu_si128(in + i + j), key[Rounds]);
        for (int r = Rounds - 1; r > 0; --r)
            for (size_t j = 0; j < kLanes; ++j) b[j] = _mm_aesdec_si128(b[j], key[r]);
        for (size_t j = 0; j < kLanes; ++j)
            _mm_storeu_si128(out + i + j, _mm_aesdeclast_si128(b[j], key[0]));
    }
    for (; i < count; ++i) {
        __m128i b = _mm_xor_si128(_mm_loadu_si128(in + i), key[Rounds]);
        for (int r = Rounds - 1; r > 0; --r) b = _mm_aesdec_si128(b, key[r]);
        _mm_storeu_si128(out + i, _mm_aesdeclast_si128(b, key[0]));
    }
}

}  // namespace

bool AesInstructionsAvailable() {
    static const bool available =
        __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    return available;
}

void EncryptBlocks(const uint32_t* expandedKey, int rounds, const uint8_t* input,
                   uint8_t* output, size_t count) {
    switch (rounds) {
        case 10:
            return Encrypt<10>(expandedKey, input, output, count);
        case 12:
            return Encrypt<12>(expandedKey, input, output, count);
        case 14:
            return Encrypt<14>(expandedKey, input, output, count);
    }
    throw std::invalid_argument("AES has 10, 12 or 14 rounds");
}

void DecryptBlocks(const uint32_t* decryptionKey, int rounds, const uint8_t* input,
                   uint8_t* output, size_t count) {
    switch (rounds) {
        case 10:
            return Decrypt<10>(decryptionKey, input, output, count);
        case 12:
            return Decrypt<12>(decryptionKey, input, output, count);
        case 14:
            return Decrypt<14>(decryptionKey, input, output, count);
    }
    throw std::invalid_argument("AES has 10, 12 or 14 rounds");
}

#else

bool AesInstructionsAvailable() {
    return false;
}

void EncryptBlocks(const uint32_t*, int, const uint8_t*, uint8_t*, size_t) {
    throw std::logic_error("no AES instructions on this processor");
}

void DecryptBlocks(const uint32_t*, int, const uint8_t*, uint8_t*, size_t) {
    throw std::logic_error("no AES instructions on this processor");
}

#endif

}  // namespace marvessa::aes_hardware
