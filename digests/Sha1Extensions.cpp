#include "digests/Sha1Extensions.h"

#include "digests/WipeMemory.h"

#include <stdexcept>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace marvessa {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// The functions below are compiled for processors with the SHA extensions
// (and SSSE3 and SSE4.1, which every such processor has) whatever the rest of
// the program is compiled for; they run only after ProcessorHasShaExtensions.
#define MARVESSA_SHA_TARGET __attribute__((target("sha,sse4.1")))
#define MARVESSA_SHA_INLINE __attribute__((target("sha,sse4.1"), always_inline)) inline

// Steps 4 * group to 4 * group + 3 of FIPS 180-1. SHA1RNDS4 does four steps,
// taking f_t and K_t from its immediate (t / 20); SHA1NEXTE makes the next E
// (S^30 of the A four steps back) and adds it to the next four words of W.
// The ring of four registers W holds sixteen words; each later word
// W[t] = S^1(W[t-3] ^ W[t-8] ^ W[t-14] ^ W[t-16]) is made in three parts over
// the groups before it is used: SHA1MSG1, XOR, then SHA1MSG2. E alternates
// between two registers.
template <int group>
MARVESSA_SHA_INLINE void FourSteps(__m128i& abcd, __m128i (&e)[2], __m128i (&W)[4]) {
    constexpr int now = group % 4;
    __m128i& e_t = e[group % 2];
    if constexpr (group == 0)
        e_t = _mm_add_epi32(e_t, W[now]);
    else
        e_t = _mm_sha1nexte_epu32(e_t, W[now]);
    e[(group + 1) % 2] = abcd;
    if constexpr (group >= 3 && group <= 18)
        W[(now + 1) % 4] = _mm_sha1msg2_epu32(W[(now + 1) % 4], W[now]);
    abcd = _mm_sha1rnds4_epu32(abcd, e_t, group / 5);
    if constexpr (group >= 1 && group <= 16)
        W[(now + 3) % 4] = _mm_sha1msg1_epu32(W[(now + 3) % 4], W[now]);
    if constexpr (group >= 2 && group <= 17)
        W[(now + 2) % 4] = _mm_xor_si128(W[(now + 2) % 4], W[now]);
}

template <int... group>
MARVESSA_SHA_INLINE void AllSteps(std::integer_sequence<int, group...>, __m128i& abcd,
                                  __m128i (&e)[2], __m128i (&W)[4]) {
    (FourSteps<group>(abcd, e, W), ...);
}

MARVESSA_SHA_TARGET void Compress(std::uint32_t (&H)[5], const std::uint8_t* blocks,
                                  std::size_t count) {
    // The words of a block are big-endian; the registers hold A in the
    // highest lane, so the byte order of all sixteen bytes is reversed.
    const __m128i reverseBytes = _mm_set_epi64x(0x0001020304050607, 0x08090A0B0C0D0E0F);
    __m128i abcd = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(H)), 0x1B);
    __m128i e0 = _mm_set_epi32(static_cast<int>(H[4]), 0, 0, 0);
    __m128i W[4];
    for (; count > 0; --count, blocks += 64) {
        const __m128i abcdBefore = abcd, eBefore = e0;
        for (int i = 0; i < 4; ++i)
            W[i] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)), reverseBytes);
        __m128i e[2] = {e0, _mm_setzero_si128()};
        AllSteps(std::make_integer_sequence<int, 20>(), abcd, e, W);
        // After step 79, e[0] holds the A of step 76, whose S^30 is the new E.
        e0 = _mm_sha1nexte_epu32(e[0], eBefore);
        abcd = _mm_add_epi32(abcd, abcdBefore);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(H), _mm_shuffle_epi32(abcd, 0x1B));
    H[4] = static_cast<std::uint32_t>(_mm_extract_epi32(e0, 3));
    // Nothing derived from the message stays behind.
    WipeMemory(W, sizeof W);
}

bool DetectShaExtensions() {
    unsigned a, b, c, d;
    // CPUID leaf 1: SSSE3 is ECX bit 9, SSE4.1 ECX bit 19; leaf 7: SHA is EBX bit 29.
    if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & (1u << 9)) || !(c & (1u << 19))) return false;
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    return (b & (1u << 29)) != 0;
}

}  // namespace

bool ProcessorHasShaExtensions() {
    static const bool has = DetectShaExtensions();
    return has;
}

void CompressWithShaExtensions(std::uint32_t (&H)[5], const std::uint8_t* blocks,
                               std::size_t count) {
    Compress(H, blocks, count);
}

#else

bool ProcessorHasShaExtensions() {
    return false;
}

void CompressWithShaExtensions(std::uint32_t (&)[5], const std::uint8_t*, std::size_t) {
    throw std::logic_error("SHA extensions called on a processor without them");
}

#endif

}  // namespace marvessa
