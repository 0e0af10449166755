#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace marvessa {

// MD4 (RFC 1320) and MD5 (RFC 1321) handle their input alike and differ only
// in the compression function: 64-byte blocks read as little-endian words,
// the same initial state, a 0x80 byte, zeros and the 64-bit bit length to
// pad, and A, B, C, D written least significant byte first as the digest.

inline constexpr std::size_t kMd4FamilyBlockSize = 64;
inline constexpr std::size_t kMd4FamilyDigestSize = 16;

using Md4FamilyDigest = std::array<std::uint8_t, kMd4FamilyDigestSize>;

// Folds `count` consecutive 64-byte blocks into the state A, B, C, D.
using Md4FamilyCompress = void (*)(std::uint32_t (&state)[4], const std::uint8_t* blocks,
                                   std::size_t count);

// The working record of one digest. Block holds the bytes of an unfinished
// block and is zero beyond them.
struct Md4FamilyContext {
    std::uint32_t state[4];
    std::uint64_t size;  // bytes so far; the bit length is kept modulo 2^64
    std::uint8_t block[kMd4FamilyBlockSize];
};

void Md4FamilyInit(Md4FamilyContext& context);
void Md4FamilyUpdate(Md4FamilyContext& context, std::string_view bytes, Md4FamilyCompress compress);
// Pads, writes the digest, and wipes the whole record.
void Md4FamilyFinal(Md4FamilyContext& context, Md4FamilyDigest& digest, Md4FamilyCompress compress);

// A 64-byte block as the sixteen words X[0..15] of RFC 1320 and RFC 1321,
// least significant byte first whatever the host's byte order, read where
// the block lies (compilers make each word one load).
struct LittleEndianWords {
    const std::uint8_t* block;
    std::uint32_t operator[](int k) const {
        const std::uint8_t* p = block + 4 * k;
        return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
               std::uint32_t{p[3]} << 24;
    }
};

}  // namespace marvessa
