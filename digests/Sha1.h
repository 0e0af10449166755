#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace marvessa {

// SHA-1 (FIPS 180-1; the same function in FIPS 180-4 and RFC 3174).

inline constexpr std::size_t kSha1BlockSize = 64;
inline constexpr std::size_t kSha1DigestSize = 20;

using Sha1Digest = std::array<std::uint8_t, kSha1DigestSize>;

// How the blocks are compressed. Both give the same digest.
enum class Sha1Implementation : std::uint8_t {
    Portable,        // plain C++, on every processor
    ShaExtensions,   // the x86 SHA extensions (SHA1RNDS4 and friends)
    VectorSchedule,  // AVX2 processors: the message schedule four words at a time
};

// Whether this processor runs the implementation, and the fastest one it runs.
bool Sha1ImplementationAvailable(Sha1Implementation implementation);
Sha1Implementation FastestSha1Implementation();

// The working record of one digest. Block holds the bytes of an unfinished
// block and is zero beyond them.
struct Sha1Context {
    std::uint32_t H[5];
    std::uint64_t size;  // bytes so far; the bit length is kept modulo 2^64
    std::uint8_t block[kSha1BlockSize];
    Sha1Implementation implementation;
};

// Throws std::invalid_argument for an implementation this processor lacks.
void Sha1Init(Sha1Context& context,
              Sha1Implementation implementation = FastestSha1Implementation());
void Sha1Update(Sha1Context& context, std::string_view bytes);
// Pads, writes the digest, and wipes the whole record.
void Sha1Final(Sha1Context& context, Sha1Digest& digest);

// The SHA-1 digest of the bytes.
Sha1Digest Sha1(std::string_view bytes,
                Sha1Implementation implementation = FastestSha1Implementation());

}  // namespace marvessa
