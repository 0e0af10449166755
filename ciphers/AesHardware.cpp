/*
 * Runs AES blocks in ECB on the x86 AES instructions. The public functions fix the direction and a
 * switch fixes the round count, both as template arguments, so the inner RunBlocks has constant
 * loop bounds. It loads the round keys once, then takes blocks in groups and the remainder singly.
 * On other processors the same functions exist, but report no instructions and throw when asked to
 * run blocks.
 */
#include "ciphers/AesHardware.h"

#include <stdexcept>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Lets single functions use these instructions while the rest of the program is built for
// processors without them, which is why a check at run time is needed.
#define MARVESSA_AES_TARGET __attribute__((target("aes,sse4.1")))
#endif

namespace marvessa::aes_hardware {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// ECB has no chaining, so eight blocks go through each round together and
// the instructions' latency overlaps.
constexpr size_t kLanes = 8;

enum class Direction { Encrypt, Decrypt };

template <Direction D>
MARVESSA_AES_TARGET inline __m128i Round(__m128i block, __m128i key) {
    return D == Direction::Encrypt ? _mm_aesenc_si128(block, key) : _mm_aesdec_si128(block, key);
}

template <Direction D>
MARVESSA_AES_TARGET inline __m128i LastRound(__m128i block, __m128i key) {
    return D == Direction::Encrypt ? _mm_aesenclast_si128(block, key)
                                   : _mm_aesdeclast_si128(block, key);
}

// Decryption is the equivalent inverse cipher, which is what AESDEC computes:
// round keys from the last to the first, the inner ones already through
// InvMixColumns.
template <Direction D, int Rounds>
MARVESSA_AES_TARGET void RunBlocks(const uint32_t* schedule, const uint8_t* input, uint8_t* output,
                                   size_t count) {
    __m128i key[Rounds + 1];  // in the order the rounds take them
    for (int r = 0; r <= Rounds; ++r) {
        // With 10 rounds, decryption takes key[0] from word 40 and key[10] from word 0.
        const int word = 4 * (D == Direction::Encrypt ? r : Rounds - r);
        key[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(schedule + word));
    }
    const auto* in = reinterpret_cast<const __m128i*>(input);
    auto* out = reinterpret_cast<__m128i*>(output);
    size_t i = 0;
    // For 19 blocks this runs twice and leaves three to the loop below. Adding to i, not
    // subtracting from count, keeps counts under eight from wrapping round.
    for (; i + kLanes <= count; i += kLanes) {
        __m128i b[kLanes];
        // All eight blocks are loaded before one is stored, so input and output may be the same
        // buffer.
        for (size_t j = 0; j < kLanes; ++j)
            b[j] = _mm_xor_si128(_mm_loadu_si128(in + i + j), key[0]);
        for (int r = 1; r < Rounds; ++r)
            for (size_t j = 0; j < kLanes; ++j) b[j] = Round<D>(b[j], key[r]);
        for (size_t j = 0; j < kLanes; ++j)
            _mm_storeu_si128(out + i + j, LastRound<D>(b[j], key[Rounds]));
    }
    for (; i < count; ++i) {
        __m128i b = _mm_xor_si128(_mm_loadu_si128(in + i), key[0]);
        for (int r = 1; r < Rounds; ++r) b = Round<D>(b, key[r]);
        _mm_storeu_si128(out + i, LastRound<D>(b, key[Rounds]));
    }
}

template <Direction D>
void RunBlocks(const uint32_t* schedule, int rounds, const uint8_t* input, uint8_t* output,
               size_t count) {
    switch (rounds) {
        case 10:
            return RunBlocks<D, 10>(schedule, input, output, count);
        case 12:
            return RunBlocks<D, 12>(schedule, input, output, count);
        case 14:
            return RunBlocks<D, 14>(schedule, input, output, count);
    }
    throw std::invalid_argument("AES has 10, 12 or 14 rounds");
}

}  // namespace

bool AesInstructionsAvailable() {
    // The processor is asked once, on the first call, and the answer is kept.
    static const bool available = __builtin_cpu_supports("aes") && __builtin_cpu_supports("sse4.1");
    return available;
}

void EncryptBlocks(const uint32_t* expandedKey, int rounds, const uint8_t* input, uint8_t* output,
                   size_t count) {
    RunBlocks<Direction::Encrypt>(expandedKey, rounds, input, output, count);
}

void DecryptBlocks(const uint32_t* decryptionKey, int rounds, const uint8_t* input, uint8_t* output,
                   size_t count) {
    RunBlocks<Direction::Decrypt>(decryptionKey, rounds, input, output, count);
}

#else

bool AesInstructionsAvailable() {
    return false;
}

// Throws even for a count of zero; reached only when a caller asks for the hardware engine despite
// the answer above.
void EncryptBlocks(const uint32_t*, int, const uint8_t*, uint8_t*, size_t) {
    throw std::logic_error("no AES instructions on this processor");
}

void DecryptBlocks(const uint32_t*, int, const uint8_t*, uint8_t*, size_t) {
    throw std::logic_error("no AES instructions on this processor");
}

#endif

}  // namespace marvessa::aes_hardware
