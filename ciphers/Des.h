#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace marvessa {

// DES (FIPS 46-3) on 8-byte blocks, in a bit-per-byte working form: the two
// halves of a block are one byte per bit, so every permutation is a byte move
// and a round is table look-ups and XORs. Bits are numbered as in FIPS 46-3:
// bit 1 is the most significant bit of byte 0.

using DesKey = std::array<uint8_t, 8>;

// Adds key byte k into folded byte (k + 1) mod 8, modulo 256. No hashing, no
// parity: this is the format other tools must reproduce.
DesKey DesKeyFromText(std::string_view keyText);

// The sixteen subkeys of one key, in the order one direction uses them (K1 to
// K16 to encrypt, K16 to K1 to decrypt), made once and read by every block.
class DesKeySchedule {
  public:
    enum class Use { Encryption, Decryption };
    DesKeySchedule(const DesKey& key, Use use);

    // Round r's subkey as the S-box table rows its six-bit groups select:
    // entry [r][s] is group s + 1 of K(r + 1) (or of K(16 - r) to decrypt),
    // its first bit lowest, times the size of a row.
    using RowOffsets = std::array<std::array<uint32_t, 8>, 16>;
    const RowOffsets& rowOffsets() const { return rowOffsets_; }

  private:
    RowOffsets rowOffsets_{};
};

// One block under the schedule.
void DesTransformBlock(const DesKeySchedule& schedule, std::span<const uint8_t, 8> input,
                       std::span<uint8_t, 8> output);

// Whole blocks, `count` of them, under the schedule; input and output may be
// the same buffer.
void DesTransformBlocks(const DesKeySchedule& schedule, const uint8_t* input, uint8_t* output,
                        size_t count);

}  // namespace marvessa
