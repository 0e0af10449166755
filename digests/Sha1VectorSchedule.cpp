#include "digests/Sha1VectorSchedule.h"

#include "common/VectorEngine.h"
#include "digests/Sha1RoundConstants.h"
#include "digests/WipeMemory.h"

#include <bit>
#include <stdexcept>
#include <utility>

#if MARVESSA_HAS_AVX2_PATH
#include <immintrin.h>
#endif

namespace marvessa {

#if MARVESSA_HAS_AVX2_PATH
// BMI2's rotate and BMI1's and-not, without copies, save moves in every step.
#define SHA1_TARGET __attribute__((target("avx2,bmi,bmi2")))

namespace {

// f_t added into E. Ch and Maj are sums of two parts with no bit in common,
// so the parts are added one by one and need not wait for each other.
template <int t>
[[gnu::always_inline]] SHA1_TARGET inline void AddF(std::uint32_t& E, std::uint32_t B, std::uint32_t C,
                                                    std::uint32_t D) {
    if constexpr (t < 20) {
        E += B & C;
        E += ~B & D;
    } else if constexpr (t >= 40 && t < 60) {
        E += B & C;
        E += D & (B ^ C);
    } else {
        E += B ^ C ^ D;
    }
}

[[gnu::always_inline]] SHA1_TARGET inline __m128i RotateLeft(__m128i x, int bits) {
    return _mm_or_si128(_mm_slli_epi32(x, bits), _mm_srli_epi32(x, 32 - bits));
}

// W[t..t+3] for t = 4i from the words before them (FIPS 180-1 section 7).
// Below 32 the recurrence reaches back three words, so the last lane misses
// W[t], which the first lane has just computed, and gets it afterwards; from
// 32 on the equivalent W[t] = S^2(W[t-6] ^ W[t-16] ^ W[t-28] ^ W[t-32])
// reaches back six, and four words come out at once.
template <int i>
[[gnu::always_inline]] SHA1_TARGET inline __m128i ScheduleWords(const __m128i (&w)[20]) {
    if constexpr (i < 8) {
        __m128i x = _mm_srli_si128(w[i - 1], 4);  // W[t-3], W[t-2], W[t-1], 0
        x = _mm_xor_si128(x, w[i - 2]);
        x = _mm_xor_si128(x, _mm_alignr_epi8(w[i - 3], w[i - 4], 8));  // W[t-14..t-11]
        x = _mm_xor_si128(x, w[i - 4]);
        const __m128i rotated = RotateLeft(x, 1);
        return _mm_xor_si128(rotated, RotateLeft(_mm_slli_si128(rotated, 12), 1));
    } else {
        __m128i x = _mm_alignr_epi8(w[i - 1], w[i - 2], 8);  // W[t-6..t-3]
        x = _mm_xor_si128(x, w[i - 4]);
        x = _mm_xor_si128(x, w[i - 7]);
        x = _mm_xor_si128(x, w[i - 8]);
        return RotateLeft(x, 2);
    }
}

// Words t..t+3 of a block's schedule (t = 4i) with K added, into wk.
template <int i>
[[gnu::always_inline]] SHA1_TARGET inline void ScheduleGroup(__m128i (&w)[20], std::uint32_t* wk,
                                                             const std::uint8_t* block) {
    if constexpr (i < 4) {
        const __m128i bigEndian = _mm_set_epi8(12, 13, 14, 15, 8, 9, 10, 11, 4, 5, 6, 7, 0, 1, 2, 3);
        w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i)), bigEndian);
    } else {
        w[i] = ScheduleWords<i>(w);
    }
    _mm_store_si128(reinterpret_cast<__m128i*>(wk + 4 * i),
                    _mm_add_epi32(w[i], _mm_set1_epi32(static_cast<int>(kSha1RoundConstant<4 * i>))));
}

// One step with W[t] + K_t already made; the roles of the five words turn as
// in the portable form.
template <int t>
[[gnu::always_inline]] SHA1_TARGET inline void Step(std::uint32_t (&v)[5], const std::uint32_t* wk) {
    const std::uint32_t A = v[(5 - t % 5) % 5];
    std::uint32_t& B = v[(6 - t % 5) % 5];
    const std::uint32_t C = v[(7 - t % 5) % 5];
    const std::uint32_t D = v[(8 - t % 5) % 5];
    std::uint32_t& E = v[(9 - t % 5) % 5];
    E += wk[t];
    AddF<t>(E, B, C, D);
    E += std::rotl(A, 5);
    B = std::rotl(B, 30);
}

// Step t of this block, and every fourth step a group of the next block's
// schedule: the vector work fills the ports the chain of steps leaves idle.
template <int t, bool kNext>
[[gnu::always_inline]] SHA1_TARGET inline void StepAndSchedule(std::uint32_t (&v)[5], const std::uint32_t* wk,
                                                               __m128i (&w)[20], std::uint32_t* nextWk,
                                                               const std::uint8_t* next) {
    Step<t>(v, wk);
    if constexpr (kNext && t % 4 == 3) ScheduleGroup<t / 4>(w, nextWk, next);
}

template <bool kNext, std::size_t... t>
[[gnu::always_inline]] SHA1_TARGET inline void Steps(std::index_sequence<t...>, std::uint32_t (&v)[5],
                                                     const std::uint32_t* wk, __m128i (&w)[20],
                                                     std::uint32_t* nextWk, const std::uint8_t* next) {
    (StepAndSchedule<t, kNext>(v, wk, w, nextWk, next), ...);
}

template <std::size_t... i>
[[gnu::always_inline]] SHA1_TARGET inline void ScheduleBlock(std::index_sequence<i...>, __m128i (&w)[20],
                                                             std::uint32_t* wk, const std::uint8_t* block) {
    (ScheduleGroup<i>(w, wk, block), ...);
}

}  // namespace

bool ProcessorHasBmi2() {
    static const bool has = __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2");
    return has;
}

SHA1_TARGET void CompressWithVectorSchedule(std::uint32_t (&H)[5], const std::uint8_t* blocks,
                                            std::size_t count) {
    if (count == 0) return;
    __m128i w[20];
    // Two schedules: this block's, read by the steps, and the next one's,
    // made between them.
    alignas(16) std::uint32_t wk[2][80];
    ScheduleBlock(std::make_index_sequence<20>(), w, wk[0], blocks);
    for (std::size_t n = 0; n < count; ++n, blocks += 64) {
        const std::uint32_t* current = wk[n % 2];
        std::uint32_t* next = wk[(n + 1) % 2];
        // The steps read W + K back from memory, each folded into an add;
        // left to itself the compiler extracts every word from its vector
        // register, two instructions each on a busy port.
        asm("" : : "r"(wk) : "memory");
        std::uint32_t v[5] = {H[0], H[1], H[2], H[3], H[4]};
        if (n + 1 < count)
            Steps<true>(std::make_index_sequence<80>(), v, current, w, next, blocks + 64);
        else
            Steps<false>(std::make_index_sequence<80>(), v, current, w, next, blocks + 64);
        for (int i = 0; i < 5; ++i) H[i] += v[i];
    }
    // Nothing derived from the message stays behind.
    WipeMemory(wk, sizeof wk);
    WipeMemory(w, sizeof w);
}

#undef SHA1_TARGET
#else

bool ProcessorHasBmi2() { return false; }

void CompressWithVectorSchedule(std::uint32_t (&)[5], const std::uint8_t*, std::size_t) {
    throw std::logic_error("no vector schedule on this processor");
}

#endif

}  // namespace marvessa
