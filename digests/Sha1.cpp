#include "digests/Sha1.h"

#include "common/Hex.h"
#include "digests/WipeMemory.h"

#include <algorithm>
#include <cstring>

namespace marvessa {

namespace {

// FIPS 180-1 section 7: the initial chaining values.
constexpr std::uint32_t kInitialH[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// FIPS 180-1 section 6: K_t for each run of twenty steps.
constexpr std::uint32_t K_t[4] = {0x5A827999, 0x6ED9EBA1, 0x8F1BBCDC, 0xCA62C1D6};

// Where the 64-bit bit count starts in the last block.
constexpr std::int32_t kLengthOffset = 56;

constexpr std::uint32_t Rotl(std::uint32_t x, int s) {
    return (x << s) | (x >> (32 - s));
}

// FIPS 180-1 section 5: f_t for steps 0-19, 20-39 and 60-79, 40-59.
constexpr std::uint32_t Ch(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return (b & c) | (~b & d);
}
constexpr std::uint32_t Parity(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return b ^ c ^ d;
}
constexpr std::uint32_t Maj(std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    return (b & c) | (b & d) | (c & d);
}

using Fn = std::uint32_t (*)(std::uint32_t, std::uint32_t, std::uint32_t);

// Steps first..first+19 of FIPS 180-1 section 7, all with the same f_t and
// K_t. W_t beyond W_15 (step b) is made as the step reaches it: made all at
// once ahead, it gets vectorised into loads that wait on the stores just
// made, which costs more than the steps.
template <Fn f_t, std::uint32_t K_t>
inline void TwentySteps(std::uint32_t (&W)[80], int first, std::uint32_t& A, std::uint32_t& B,
                        std::uint32_t& C, std::uint32_t& D, std::uint32_t& E) {
    for (int t = first; t < first + 20; ++t) {
        if (t >= 16) W[t] = Rotl(W[t - 3] ^ W[t - 8] ^ W[t - 14] ^ W[t - 16], 1);
        const std::uint32_t temp = Rotl(A, 5) + f_t(B, C, D) + E + W[t] + K_t;
        E = D;
        D = C;
        C = Rotl(B, 30);
        B = A;
        A = temp;
    }
}

void StoreBigEndian(std::uint32_t value, std::uint8_t* out) {
    out[0] = static_cast<std::uint8_t>(value >> 24);
    out[1] = static_cast<std::uint8_t>(value >> 16);
    out[2] = static_cast<std::uint8_t>(value >> 8);
    out[3] = static_cast<std::uint8_t>(value);
}

}  // namespace

void Sha1Init(Sha1Context& context) {
    std::memcpy(context.H, kInitialH, sizeof kInitialH);
    context.BitCountHigh = 0;
    context.BitCountLow = 0;
    std::memset(context.Block, 0, sizeof context.Block);
    context.BlockUsed = 0;
}

void Sha1Update(Sha1Context& context, const char* bytes, std::size_t count) {
    // The count is carried in 64 bits, so even a huge input cannot wrap the
    // low half without reaching the high one.
    const std::uint64_t bits = (std::uint64_t{context.BitCountHigh} << 32 | context.BitCountLow) +
                               std::uint64_t{count} * 8;
    context.BitCountHigh = static_cast<std::uint32_t>(bits >> 32);
    context.BitCountLow = static_cast<std::uint32_t>(bits);

    while (count > 0) {
        const std::size_t room = kSha1BlockSize - static_cast<std::size_t>(context.BlockUsed);
        const std::size_t taken = std::min(room, count);
        std::memcpy(context.Block + context.BlockUsed, bytes, taken);
        context.BlockUsed += static_cast<std::int32_t>(taken);
        bytes += taken;
        count -= taken;
        if (context.BlockUsed == static_cast<std::int32_t>(kSha1BlockSize)) {
            context.BlockUsed = 0;
            Sha1Compress(context);
        }
    }
}

void Sha1Compress(Sha1Context& context) {
    std::uint32_t W[80];
    // FIPS 180-1 section 7 step (a): the block as sixteen big-endian words.
    for (int t = 0; t < 16; ++t) {
        const std::uint8_t* p = context.Block + 4 * t;
        W[t] = std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
               std::uint32_t{p[3]};
    }
    // Steps (b) to (e).
    std::uint32_t A = context.H[0], B = context.H[1], C = context.H[2], D = context.H[3],
                  E = context.H[4];
    TwentySteps<Ch, K_t[0]>(W, 0, A, B, C, D, E);
    TwentySteps<Parity, K_t[1]>(W, 20, A, B, C, D, E);
    TwentySteps<Maj, K_t[2]>(W, 40, A, B, C, D, E);
    TwentySteps<Parity, K_t[3]>(W, 60, A, B, C, D, E);
    context.H[0] += A;
    context.H[1] += B;
    context.H[2] += C;
    context.H[3] += D;
    context.H[4] += E;

    // Nothing derived from the message stays behind, and Block is ready to
    // be filled afresh (Sha1Final relies on its zeros).
    WipeMemory(W, sizeof W);
    WipeMemory(context.Block, sizeof context.Block);
}

void Sha1Final(Sha1Context& context, Sha1Digest& digest) {
    // FIPS 180-1 section 4: a one bit, zeros, then the 64-bit bit count.
    context.Block[context.BlockUsed] = 0x80;
    if (context.BlockUsed >= kLengthOffset) Sha1Compress(context);
    StoreBigEndian(context.BitCountHigh, context.Block + kLengthOffset);
    StoreBigEndian(context.BitCountLow, context.Block + kLengthOffset + 4);
    Sha1Compress(context);

    for (int i = 0; i < 5; ++i) StoreBigEndian(context.H[i], digest.data() + 4 * i);
    WipeMemory(&context, sizeof context);
}

std::string Sha1HexOfAnsi(std::string_view bytes) {
    Sha1Context context;
    Sha1Init(context);
    Sha1Update(context, bytes.data(), bytes.size());
    Sha1Digest digest;
    Sha1Final(context, digest);
    std::string hex = BytesToHex({reinterpret_cast<const char*>(digest.data()), digest.size()});
    WipeMemory(digest.data(), digest.size());
    return hex;
}

}  // namespace marvessa
