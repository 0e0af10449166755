#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace marvessa {

// DES (FIPS 46-3) on 8-byte blocks. Bits are numbered as in FIPS 46-3: bit 1
// is the most significant bit of byte 0. The halves are packed 32-bit words and
// a round is eight look-ups in tables that fold each S-box together with P,
// two blocks at a time.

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

    // Round r's subkey (K(r + 1) to encrypt, K(16 - r) to decrypt) as two
    // words: the six-bit groups of the S-boxes of even and of odd number, each
    // where the round code lines the right half up with that S-box.
    using Subkeys = std::array<std::array<uint32_t, 2>, 16>;
    const Subkeys& subkeys() const { return subkeys_; }

  private:
    Subkeys subkeys_{};
};

// One block under the schedule.
void DesTransformBlock(const DesKeySchedule& schedule, std::span<const uint8_t, 8> input,
                       std::span<uint8_t, 8> output);

// Whole blocks, `count` of them, under the schedule; input and output may be
// the same buffer.
void DesTransformBlocks(const DesKeySchedule& schedule, const uint8_t* input, uint8_t* output,
                        size_t count);

// The same for long runs of blocks: ECB blocks are independent, so a run of
// many is shared with a second thread where the machine has another core.
// Input and output must not overlap.
void DesTransformManyBlocks(const DesKeySchedule& schedule, const uint8_t* input, uint8_t* output,
                            size_t count);

}  // namespace marvessa
