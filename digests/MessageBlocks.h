#pragma once

#include "digests/WipeMemory.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace marvessa {

// The message handling MD4, MD5 and SHA-1 share (RFC 1320 and RFC 1321
// sections 3.1 and 3.2, FIPS 180-1 section 4): the message goes through in
// 64-byte blocks, then a one bit, zeros, and the 64-bit bit length fill the
// last block. `compress(blocks, count)` folds whole blocks into the state.

inline constexpr std::size_t kMessageBlockSize = 64;

// Compresses the whole blocks that `bytes` completes or holds; keeps the rest
// in `block`, which is zero beyond the `size % 64` bytes it holds.
template <class Compress>
void AddMessageBytes(std::uint8_t (&block)[kMessageBlockSize], std::uint64_t& size,
                     std::string_view bytes, Compress compress) {
    if (bytes.empty()) return;
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t count = bytes.size();
    const std::size_t used = size % kMessageBlockSize;
    size += count;

    if (used != 0) {
        const std::size_t taken = std::min(kMessageBlockSize - used, count);
        std::memcpy(block + used, data, taken);
        if (used + taken < kMessageBlockSize) return;
        compress(block, 1);
        // No message bytes stay behind, and the zeros are the next padding.
        WipeMemory(block, kMessageBlockSize);
        data += taken;
        count -= taken;
    }
    // Whole blocks straight from the input: no copy of the message is made.
    const std::size_t blocks = count / kMessageBlockSize;
    if (blocks != 0) compress(data, blocks);
    const std::size_t tail = count % kMessageBlockSize;
    if (tail != 0) std::memcpy(block, data + blocks * kMessageBlockSize, tail);
}

// Pads the message of `size` bytes whose unfinished block is `block` and
// compresses what the padding makes; the length is written in `lengthOrder`.
template <class Compress>
void AddMessagePadding(std::uint8_t (&block)[kMessageBlockSize], std::uint64_t size,
                       std::endian lengthOrder, Compress compress) {
    constexpr std::size_t kLengthOffset = kMessageBlockSize - 8;
    const std::size_t used = size % kMessageBlockSize;
    block[used] = 0x80;
    if (used >= kLengthOffset) {
        // No room left for the length: it goes into a block of its own.
        compress(block, 1);
        WipeMemory(block, kMessageBlockSize);
    }
    // The bit length modulo 2^64.
    const std::uint64_t bits = size * 8;
    for (std::size_t i = 0; i < 8; ++i) {
        const std::size_t shift = lengthOrder == std::endian::little ? 8 * i : 56 - 8 * i;
        block[kLengthOffset + i] = static_cast<std::uint8_t>(bits >> shift);
    }
    compress(block, 1);
}

}  // namespace marvessa
