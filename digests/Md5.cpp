/*
 * Implements the MD5 compression function and joins it to the buffering, padding and output code
 * shared with MD4. Md5Update and Md5Final hand Compress to that code, which calls it with whole
 * blocks and keeps the running state in the context. Md5Init has to come first, and Md5Final ends
 * the digest by wiping the context, so a further digest starts with Md5Init again. Md5 does all
 * three steps for a single run of bytes.
 */
#include "digests/Md5.h"

#include <bit>

namespace marvessa {

namespace {

// RFC 1321 section 3.4, F and G in equivalent forms that are quicker to
// reach: F selects with one operation fewer, and G's two terms never share a
// bit, so "+" is "|" and the y term is added before x, the word the previous
// step made, is known.
constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // x picks bit by bit: y where x is 1, z where it is 0.
    return z ^ (x & (y ^ z));  // (x & y) | (~x & z)
}
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // Here z picks: x where z is 1, y where it is 0. With x = 1100, y = 1010, z = 0110 the terms
    // are 1000 and 0100, which add to 1100 without a carry.
    return (y & ~z) + (x & z);  // (x & z) | (y & ~z)
}
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // Flipping one input bit flips the same bit of the result.
    return x ^ y ^ z;
}
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // Where z is 0 the bracket is 1 and the result is the inverse of y; where z is 1 the result is
    // x ^ y.
    return y ^ (x | ~z);
}

// T[i] is the integer part of 2^32 * |sin(i + 1)|, RFC 1321 section 3.4.
constexpr std::uint32_t T[64] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};

using Function = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t);

// a = b + ((a + f(b,c,d) + X[k] + T[i]) <<< s). The message word and the
// constant are added first: they do not wait for the previous step.
template <Function f>
inline void Step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d,
                 std::uint32_t x, int s, std::uint32_t t) {
    // Unlike an MD4 step, this one adds b after the rotation. All sums wrap modulo 2^32, as the
    // algorithm requires.
    a = b + std::rotl(a + x + t + f(b, c, d), s);
}

void Compress(std::uint32_t (&state)[4], const std::uint8_t* blocks, std::size_t count) {
    // Works on local copies for the whole run of blocks and stores them back after the last one.
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (; count > 0; --count, blocks += kMd4FamilyBlockSize) {
        // X reads the message in place, so the caller's blocks have to stay unchanged during the
        // call.
        const LittleEndianWords X{blocks};
        // Kept for the additions after round 4, since the steps overwrite all four variables.
        const std::uint32_t aa = a, bb = b, cc = c, dd = d;
        // Round 1, RFC 1321 section 3.4.
        Step<F>(a, b, c, d, X[0], 7, T[0]);
        // Each step overwrites its first argument, which then becomes the second argument of the
        // next step. The table entries are used in order, one per step, and each round has its own
        // four shifts, here 7, 12, 17, 22.
        Step<F>(d, a, b, c, X[1], 12, T[1]);
        Step<F>(c, d, a, b, X[2], 17, T[2]);
        Step<F>(b, c, d, a, X[3], 22, T[3]);
        Step<F>(a, b, c, d, X[4], 7, T[4]);
        Step<F>(d, a, b, c, X[5], 12, T[5]);
        Step<F>(c, d, a, b, X[6], 17, T[6]);
        Step<F>(b, c, d, a, X[7], 22, T[7]);
        Step<F>(a, b, c, d, X[8], 7, T[8]);
        Step<F>(d, a, b, c, X[9], 12, T[9]);
        Step<F>(c, d, a, b, X[10], 17, T[10]);
        Step<F>(b, c, d, a, X[11], 22, T[11]);
        Step<F>(a, b, c, d, X[12], 7, T[12]);
        Step<F>(d, a, b, c, X[13], 12, T[13]);
        Step<F>(c, d, a, b, X[14], 17, T[14]);
        Step<F>(b, c, d, a, X[15], 22, T[15]);
        // Round 2.
        Step<G>(a, b, c, d, X[1], 5, T[16]);
        // Step i of round 2, counted from 0, uses word (1 + 5i) mod 16: 1, 6, 11, then 16 mod 16 =
        // 0.
        Step<G>(d, a, b, c, X[6], 9, T[17]);
        Step<G>(c, d, a, b, X[11], 14, T[18]);
        Step<G>(b, c, d, a, X[0], 20, T[19]);
        Step<G>(a, b, c, d, X[5], 5, T[20]);
        Step<G>(d, a, b, c, X[10], 9, T[21]);
        Step<G>(c, d, a, b, X[15], 14, T[22]);
        Step<G>(b, c, d, a, X[4], 20, T[23]);
        Step<G>(a, b, c, d, X[9], 5, T[24]);
        Step<G>(d, a, b, c, X[14], 9, T[25]);
        Step<G>(c, d, a, b, X[3], 14, T[26]);
        Step<G>(b, c, d, a, X[8], 20, T[27]);
        Step<G>(a, b, c, d, X[13], 5, T[28]);
        Step<G>(d, a, b, c, X[2], 9, T[29]);
        Step<G>(c, d, a, b, X[7], 14, T[30]);
        Step<G>(b, c, d, a, X[12], 20, T[31]);
        // Round 3.
        Step<H>(a, b, c, d, X[5], 4, T[32]);
        // Round 3 uses word (5 + 3i) mod 16: 5, 8, 11, 14, then 17 mod 16 = 1.
        Step<H>(d, a, b, c, X[8], 11, T[33]);
        Step<H>(c, d, a, b, X[11], 16, T[34]);
        Step<H>(b, c, d, a, X[14], 23, T[35]);
        Step<H>(a, b, c, d, X[1], 4, T[36]);
        Step<H>(d, a, b, c, X[4], 11, T[37]);
        Step<H>(c, d, a, b, X[7], 16, T[38]);
        Step<H>(b, c, d, a, X[10], 23, T[39]);
        Step<H>(a, b, c, d, X[13], 4, T[40]);
        Step<H>(d, a, b, c, X[0], 11, T[41]);
        Step<H>(c, d, a, b, X[3], 16, T[42]);
        Step<H>(b, c, d, a, X[6], 23, T[43]);
        Step<H>(a, b, c, d, X[9], 4, T[44]);
        Step<H>(d, a, b, c, X[12], 11, T[45]);
        Step<H>(c, d, a, b, X[15], 16, T[46]);
        Step<H>(b, c, d, a, X[2], 23, T[47]);
        // Round 4.
        Step<I>(a, b, c, d, X[0], 6, T[48]);
        // Round 4 uses word 7i mod 16: 0, 7, 14, then 21 mod 16 = 5. In each round every word is
        // used exactly once, so a slip in one index would change the digest.
        Step<I>(d, a, b, c, X[7], 10, T[49]);
        Step<I>(c, d, a, b, X[14], 15, T[50]);
        Step<I>(b, c, d, a, X[5], 21, T[51]);
        Step<I>(a, b, c, d, X[12], 6, T[52]);
        Step<I>(d, a, b, c, X[3], 10, T[53]);
        Step<I>(c, d, a, b, X[10], 15, T[54]);
        Step<I>(b, c, d, a, X[1], 21, T[55]);
        Step<I>(a, b, c, d, X[8], 6, T[56]);
        Step<I>(d, a, b, c, X[15], 10, T[57]);
        Step<I>(c, d, a, b, X[6], 15, T[58]);
        Step<I>(b, c, d, a, X[13], 21, T[59]);
        Step<I>(a, b, c, d, X[4], 6, T[60]);
        Step<I>(d, a, b, c, X[11], 10, T[61]);
        Step<I>(c, d, a, b, X[2], 15, T[62]);
        Step<I>(b, c, d, a, X[9], 21, T[63]);
        // Without these additions the steps could be undone one by one; they also carry the
        // earlier blocks into this one's result.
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

void Md5Init(Md5Context& context) {
    Md4FamilyInit(context);
}

void Md5Update(Md5Context& context, std::string_view bytes) {
    // The message may come in pieces of any length: "ab" followed by "c" gives the digest of
    // "abc".
    Md4FamilyUpdate(context, bytes, Compress);
}

void Md5Final(Md5Context& context, Md5Digest& digest) {
    Md4FamilyFinal(context, digest, Compress);
}

Md5Digest Md5(std::string_view bytes) {
    Md5Context context;
    // The context holds indeterminate values until this call, so it cannot be left out even for
    // empty input.
    Md5Init(context);
    Md5Update(context, bytes);
    Md5Digest digest;
    // The digest is a separate array, so it outlives the wiping of the context.
    Md5Final(context, digest);
    return digest;
}

}  // namespace marvessa
