#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace marvessa {

inline constexpr std::size_t kSha1BlockSize = 64;
inline constexpr std::size_t kSha1DigestSize = 20;

using Sha1Digest = std::array<std::uint8_t, kSha1DigestSize>;

// The working record of one SHA-1 computation (FIPS 180-1). Block is zero
// beyond BlockUsed; the record is wiped by Sha1Final.
struct Sha1Context {
    std::uint32_t H[5];
    std::uint32_t BitCountHigh;
    std::uint32_t BitCountLow;
    std::uint8_t Block[kSha1BlockSize];
    std::int32_t BlockUsed;
};

void Sha1Init(Sha1Context& context);
void Sha1Update(Sha1Context& context, const char* bytes, std::size_t count);
// Pads, writes the digest, and wipes the whole record.
void Sha1Final(Sha1Context& context, Sha1Digest& digest);
// Folds the full Block into H, then wipes the schedule and Block.
void Sha1Compress(Sha1Context& context);

// 40 upper-case hex digits of the SHA-1 digest of the bytes.
std::string Sha1HexOfAnsi(std::string_view bytes);

}  // namespace marvessa
