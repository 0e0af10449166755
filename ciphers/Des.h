#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace marvessa {

// DES (FIPS 46-3) on 8-byte blocks, in a bit-per-byte working form: the
// module's one work area holds the subkeys, the key bits and the two halves of
// the block as one byte per bit, so every permutation is a byte move and a
// round is table look-ups and XORs. Bits are numbered as in FIPS 46-3: bit 1
// is the most significant bit of byte 0.
//
// The work area is module state without a lock: a prepare and the blocks that
// follow it must not interleave with another prepare. Everything here runs on
// one thread, one operation at a time.

using DesKey = std::array<uint8_t, 8>;

// Entry [r-1][j-1] is the (1-based) key bit that subkey r takes at position j:
// the cumulative left shifts of C and D for round r composed with PC-2.
extern const std::array<std::array<uint8_t, 48>, 16> DesSubkeyIndexTable;

// Table 8*p + (s-1) holds output bit p (0 = most significant) of S-box s for
// each 6-bit input, in FIPS row-major order.
extern const std::array<std::array<uint8_t, 64>, 32> DesSboxBitPlanes;

// Adds key byte k into folded byte (k + 1) mod 8, modulo 256. No hashing, no
// parity: this is the format other tools must reproduce.
DesKey DesKeyFromText(std::string_view keyText);

// Fills the work area's subkey table: K(r) in row r for encryption, K(17 - r)
// for decryption, so one block routine does both.
void DesPrepareSubkeys(const DesKey& key, bool forEncryption);

// One block under the subkeys last prepared.
void DesTransformBlock(std::span<const uint8_t, 8> input, std::span<uint8_t, 8> output);

// Whole blocks, `count` of them, under the subkeys last prepared; input and
// output may be the same buffer.
void DesTransformBlocks(const uint8_t* input, uint8_t* output, size_t count);

}  // namespace marvessa
