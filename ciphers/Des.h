#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace marvessa {

// DES (FIPS 46-3) on one 8-byte block, in a bit-per-byte working form so that
// every permutation is a plain byte move; plus the key folding and the ECB text
// operations of the DES tab. Bits are numbered as in FIPS 46-3: bit 1 is the
// most significant bit of byte 0.

using DesKey = std::array<uint8_t, 8>;

// The module's one working record: every entry is a single bit stored as a
// byte of value 0 or 1. There is no lock; the module is only ever driven from
// one thread, one prepare-then-transform sequence at a time.
struct DesWorkArea {
    uint8_t subkeys[16][48];  // row r-1: the subkey used in round r of the next block
    uint8_t keyBits[56];      // PC-1 output: C then D
    uint8_t left[32];
    uint8_t right[32];
    uint8_t nextRight[32];  // f(R, K) XOR L, built during a round
};
extern DesWorkArea desWorkArea;

// Entry [r-1][j-1] is the (1-based) key bit that subkey r takes at position j:
// the cumulative left shifts of C and D for round r composed with PC-2.
extern const std::array<std::array<uint8_t, 48>, 16> DesSubkeyIndexTable;

// Table 8*p + (s-1) holds output bit p (0 = most significant) of S-box s for
// each 6-bit input, in FIPS row-major order.
extern const std::array<std::array<uint8_t, 64>, 32> DesSboxBitPlanes;

// Adds key byte k into folded byte (k + 1) mod 8, modulo 256. No hashing, no
// parity: this is the format other tools must reproduce.
DesKey DesKeyFromText(std::string_view keyText);

// Fills the subkey table: K(r) in row r for encryption, K(17 - r) for
// decryption, so one block routine does both.
void DesPrepareSubkeys(const DesKey& key, bool forEncryption);

// One block under the subkeys last prepared.
void DesTransformBlock(std::span<const uint8_t, 8> input, std::span<uint8_t, 8> output);

// ECB over ANSI bytes, the last block zero-filled; uppercase hex out.
std::string DesEncryptToHex(std::string_view plain, std::string_view keyText);
// Hex (either case, odd length allowed) back to bytes, cut before the first
// zero byte. Never fails: anything wrong gives an empty result.
std::string DesDecryptFromHex(std::string_view hexText, std::string_view keyText);

// The DES tab's two actions on control text: the key and the text go through
// ToAnsiText, the hex text comes back as control text.
std::u16string DesEncryptText(std::u16string_view plainText, std::u16string_view keyText);
std::u16string DesDecryptText(std::u16string_view hexText, std::u16string_view keyText);

}  // namespace marvessa
