/*
 * Implements the MD4 compression function and joins it to the buffering, padding and output code
 * shared with MD5. Md4Update and Md4Final pass Compress along as a callback, and it works on whole
 * 64-byte blocks only. A context goes through Md4Init, then Md4Update as often as needed, then
 * Md4Final, which wipes it, so it needs Md4Init again before another digest. Md4 runs that
 * sequence for bytes that are all at hand.
 */
#include "digests/Md4.h"

#include <bit>

namespace marvessa {

namespace {

// RFC 1320 section 3.4: F selects (here with one operation fewer), G is the
// majority, H is parity.
constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // Where x has a 1 the two z terms cancel and y is left; where it has a 0, z is left. For x =
    // 1100, y = 1010, z = 0110 the result is 1010.
    return z ^ (x & (y ^ z));  // (x & y) | (~x & z)
}
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // x decides only the bits in which y and z differ: 1100, 1010 and 0110 give 1110.
    return (y & z) | (x & (y | z));  // (x & y) | (x & z) | (y & z)
}
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return x ^ y ^ z;
}

// The round constants: the square roots of 2 and of 3.
constexpr std::uint32_t kRound2 = 0x5A827999;
// Like kRound2, the root times 2^30 with the fraction dropped: 1.7320508 * 2^30 is about
// 1859775393, which is 0x6ED9EBA1.
constexpr std::uint32_t kRound3 = 0x6ED9EBA1;

using Function = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t);

// a = (a + f(b,c,d) + X[k] + constant) <<< s. The message word and the
// constant are added first: they do not wait for the previous step.
template <Function f, std::uint32_t constant = 0>
inline void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                 std::uint32_t x, int s) {
    // The sums rely on unsigned arithmetic wrapping modulo 2^32.
    a = std::rotl(a + x + constant + f(b, c, d), s);
}

void Compress(std::uint32_t (&state)[4], const std::uint8_t* blocks, std::size_t count) {
    // The state stays in locals across all blocks and is stored once at the end; a count of 0
    // leaves it unchanged.
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (; count > 0; --count, blocks += kMd4FamilyBlockSize) {
        const LittleEndianWords X{blocks};
        const std::uint32_t aa = a, bb = b, cc = c, dd = d;
        // Round 1, RFC 1320 section 3.4.
        Step<F>(a, b, c, d, X[0], 3);
        // The roles move round by one variable per step, so the word just computed is always the
        // next step's second argument. After four steps they are back in place, and the shifts 3,
        // 7, 11, 19 repeat.
        Step<F>(d, a, b, c, X[1], 7);
        Step<F>(c, d, a, b, X[2], 11);
        Step<F>(b, c, d, a, X[3], 19);
        Step<F>(a, b, c, d, X[4], 3);
        Step<F>(d, a, b, c, X[5], 7);
        Step<F>(c, d, a, b, X[6], 11);
        Step<F>(b, c, d, a, X[7], 19);
        Step<F>(a, b, c, d, X[8], 3);
        Step<F>(d, a, b, c, X[9], 7);
        Step<F>(c, d, a, b, X[10], 11);
        Step<F>(b, c, d, a, X[11], 19);
        Step<F>(a, b, c, d, X[12], 3);
        Step<F>(d, a, b, c, X[13], 7);
        Step<F>(c, d, a, b, X[14], 11);
        Step<F>(b, c, d, a, X[15], 19);
        // Round 2.
        Step<G, kRound2>(a, b, c, d, X[0], 3);
        // Round 2 takes the words in strides of four: 0, 4, 8, 12, then 1, 5, 9, 13 and so on.
        Step<G, kRound2>(d, a, b, c, X[4], 5);
        Step<G, kRound2>(c, d, a, b, X[8], 9);
        Step<G, kRound2>(b, c, d, a, X[12], 13);
        Step<G, kRound2>(a, b, c, d, X[1], 3);
        Step<G, kRound2>(d, a, b, c, X[5], 5);
        Step<G, kRound2>(c, d, a, b, X[9], 9);
        Step<G, kRound2>(b, c, d, a, X[13], 13);
        Step<G, kRound2>(a, b, c, d, X[2], 3);
        Step<G, kRound2>(d, a, b, c, X[6], 5);
        Step<G, kRound2>(c, d, a, b, X[10], 9);
        Step<G, kRound2>(b, c, d, a, X[14], 13);
        Step<G, kRound2>(a, b, c, d, X[3], 3);
        Step<G, kRound2>(d, a, b, c, X[7], 5);
        Step<G, kRound2>(c, d, a, b, X[11], 9);
        Step<G, kRound2>(b, c, d, a, X[15], 13);
        // Round 3.
        Step<H, kRound3>(a, b, c, d, X[0], 3);
        // Round 3 takes each step's number with its four bits reversed: step 1 (0001) uses word 8
        // (1000), step 3 (0011) word 12 (1100).
        Step<H, kRound3>(d, a, b, c, X[8], 9);
        Step<H, kRound3>(c, d, a, b, X[4], 11);
        Step<H, kRound3>(b, c, d, a, X[12], 15);
        Step<H, kRound3>(a, b, c, d, X[2], 3);
        Step<H, kRound3>(d, a, b, c, X[10], 9);
        Step<H, kRound3>(c, d, a, b, X[6], 11);
        Step<H, kRound3>(b, c, d, a, X[14], 15);
        Step<H, kRound3>(a, b, c, d, X[1], 3);
        Step<H, kRound3>(d, a, b, c, X[9], 9);
        Step<H, kRound3>(c, d, a, b, X[5], 11);
        Step<H, kRound3>(b, c, d, a, X[13], 15);
        Step<H, kRound3>(a, b, c, d, X[3], 3);
        Step<H, kRound3>(d, a, b, c, X[11], 9);
        Step<H, kRound3>(c, d, a, b, X[7], 11);
        Step<H, kRound3>(b, c, d, a, X[15], 15);
        // Adding the values from before the block chains it to the blocks before it and keeps the
        // rounds from being run backwards.
        a += aa;
        b += bb;
        c += cc;
        d += dd;
    }
    state[0] = a;
    state[1] = b;
    state[2] = c;
    state[3] = d;
}

}  // namespace

void Md4Init(Md4Context& context) {
    Md4FamilyInit(context);
}

void Md4Update(Md4Context& context, std::string_view bytes) {
    Md4FamilyUpdate(context, bytes, Compress);
}

void Md4Final(Md4Context& context, Md4Digest& digest) {
    Md4FamilyFinal(context, digest, Compress);
}

Md4Digest Md4(std::string_view bytes) {
    Md4Context context;
    Md4Init(context);
    Md4Update(context, bytes);
    Md4Digest digest;
    // This also wipes the local context, so no message bytes stay behind in it.
    Md4Final(context, digest);
    return digest;
}

}  // namespace marvessa
