#include "digests/Sha1.h"

#include "digests/MessageBlocks.h"
#include "digests/Sha1RoundConstants.h"
#include "digests/Sha1Extensions.h"
#include "digests/Sha1VectorSchedule.h"
#include "common/VectorEngine.h"
#include "digests/WipeMemory.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace marvessa {

namespace {

// FIPS 180-1 section 7: the initial chaining values.
constexpr std::uint32_t kInitialH[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// FIPS 180-1 section 6: f_t for each run of twenty steps. Ch and Maj are
// written in equivalent forms with fewer operations.
template <int t>
constexpr std::uint32_t f_t(std::uint32_t B, std::uint32_t C, std::uint32_t D) {
    if constexpr (t < 20)
        return D ^ (B & (C ^ D));  // (B & C) | (~B & D)
    else if constexpr (t >= 40 && t < 60)
        return (B & C) | (D & (B | C));  // majority
    else
        return B ^ C ^ D;
}

inline std::uint32_t LoadBigEndian32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
           std::uint32_t{p[3]};
}

// Step t of FIPS 180-1 section 8, the method that keeps W in a circular
// array of sixteen words. Instead of moving, the five working words change
// roles each step: A is v[-t mod 5], B the next one, and so on.
template <int t>
[[gnu::always_inline]] inline void Step(std::uint32_t (&v)[5], std::uint32_t (&W)[16],
                                        const std::uint8_t* block) {
    const std::uint32_t A = v[(5 - t % 5) % 5];
    std::uint32_t& B = v[(6 - t % 5) % 5];
    const std::uint32_t C = v[(7 - t % 5) % 5];
    const std::uint32_t D = v[(8 - t % 5) % 5];
    std::uint32_t& E = v[(9 - t % 5) % 5];
    constexpr int s = t & 15;
    if constexpr (t < 16)
        W[s] = LoadBigEndian32(block + 4 * t);
    else
        W[s] = std::rotl(W[(s + 13) & 15] ^ W[(s + 8) & 15] ^ W[(s + 2) & 15] ^ W[s], 1);
    // TEMP goes where E was, and becomes A; S^30(B) stays where B was.
    E += std::rotl(A, 5) + f_t<t>(B, C, D) + W[s] + kSha1RoundConstant<t>;
    B = std::rotl(B, 30);
}

template <std::size_t... t>
[[gnu::always_inline]] inline void Steps(std::index_sequence<t...>, std::uint32_t (&v)[5],
                                         std::uint32_t (&W)[16], const std::uint8_t* block) {
    (Step<t>(v, W, block), ...);
}

void CompressPortable(std::uint32_t (&H)[5], const std::uint8_t* blocks, std::size_t count) {
    std::uint32_t W[16];
    for (; count > 0; --count, blocks += kSha1BlockSize) {
        std::uint32_t v[5] = {H[0], H[1], H[2], H[3], H[4]};
        Steps(std::make_index_sequence<80>(), v, W, blocks);
        // After 80 steps the roles are back where they started.
        for (int i = 0; i < 5; ++i) H[i] += v[i];
    }
    // Nothing derived from the message stays behind.
    WipeMemory(W, sizeof W);
}

void Compress(Sha1Context& context, const std::uint8_t* blocks, std::size_t count) {
    switch (context.implementation) {
        case Sha1Implementation::ShaExtensions:
            return CompressWithShaExtensions(context.H, blocks, count);
        case Sha1Implementation::VectorSchedule:
            return CompressWithVectorSchedule(context.H, blocks, count);
        case Sha1Implementation::Portable:
            break;
    }
    CompressPortable(context.H, blocks, count);
}

}  // namespace

bool Sha1ImplementationAvailable(Sha1Implementation implementation) {
    switch (implementation) {
        case Sha1Implementation::Portable:
            return true;
        case Sha1Implementation::ShaExtensions:
            return ProcessorHasShaExtensions();
        case Sha1Implementation::VectorSchedule:
            return Avx2Available() && ProcessorHasBmi2();
    }
    return false;
}

Sha1Implementation FastestSha1Implementation() {
    static const Sha1Implementation fastest = ProcessorHasShaExtensions() ? Sha1Implementation::ShaExtensions
                                              : Sha1ImplementationAvailable(Sha1Implementation::VectorSchedule) ? Sha1Implementation::VectorSchedule
                                                                          : Sha1Implementation::Portable;
    return fastest;
}

void Sha1Init(Sha1Context& context, Sha1Implementation implementation) {
    if (!Sha1ImplementationAvailable(implementation))
        throw std::invalid_argument("this processor cannot run that SHA-1 implementation");
    std::memcpy(context.H, kInitialH, sizeof kInitialH);
    context.size = 0;
    std::memset(context.block, 0, sizeof context.block);
    context.implementation = implementation;
}

void Sha1Update(Sha1Context& context, std::string_view bytes) {
    AddMessageBytes(
        context.block, context.size, bytes,
        [&](const std::uint8_t* blocks, std::size_t count) { Compress(context, blocks, count); });
}

void Sha1Final(Sha1Context& context, Sha1Digest& digest) {
    // FIPS 180-1 section 4: the length most significant byte first.
    AddMessagePadding(
        context.block, context.size, std::endian::big,
        [&](const std::uint8_t* blocks, std::size_t count) { Compress(context, blocks, count); });
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 4; ++k)
            digest[4 * i + k] = static_cast<std::uint8_t>(context.H[i] >> (24 - 8 * k));
    WipeMemory(&context, sizeof context);
}

Sha1Digest Sha1(std::string_view bytes, Sha1Implementation implementation) {
    Sha1Context context;
    Sha1Init(context, implementation);
    Sha1Update(context, bytes);
    Sha1Digest digest;
    Sha1Final(context, digest);
    return digest;
}

}  // namespace marvessa
