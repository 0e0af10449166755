#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace marvessa {

// AES (FIPS 197) for 128-, 192- and 256-bit keys. Words hold four bytes with
// the first in the low 8 bits, so a little-endian load of a block or key gives
// FIPS 197's byte order, and a key schedule in memory is the round keys' bytes
// in order.
//
// Blocks run on the processor's AES instructions where it has them and on the
// portable 32-bit table form otherwise; both give the same bytes.

using AesBlock = std::array<uint8_t, 16>;
using AesKey128 = std::array<uint8_t, 16>;
using AesKey192 = std::array<uint8_t, 24>;
using AesKey256 = std::array<uint8_t, 32>;

// The key schedule w[0] onward, 4 x (Nr + 1) words. A decryption key has the
// same shape: the same words with InvMixColumns applied to round keys 1 to
// Nr - 1, for the equivalent inverse cipher (FIPS 197, 5.3.5).
using AesExpandedKey128 = std::array<uint32_t, 44>;
using AesExpandedKey192 = std::array<uint32_t, 52>;
using AesExpandedKey256 = std::array<uint32_t, 60>;

void AesExpandKey(const AesKey128& key, AesExpandedKey128& expandedKey);
void AesExpandKey(const AesKey192& key, AesExpandedKey192& expandedKey);
void AesExpandKey(const AesKey256& key, AesExpandedKey256& expandedKey);

void AesMakeDecryptionKey(const AesKey128& key, AesExpandedKey128& decryptionKey);
void AesMakeDecryptionKey(const AesKey192& key, AesExpandedKey192& decryptionKey);
void AesMakeDecryptionKey(const AesKey256& key, AesExpandedKey256& decryptionKey);

// Which code runs the blocks.
enum class AesEngine {
    Portable,  // the 32-bit table form, on any processor
    Hardware,  // the AES instructions (AES-NI); only where AesHardwareAvailable()
};
bool AesHardwareAvailable();
// Hardware where available, else Portable.
AesEngine AesPreferredEngine();

// `count` whole blocks in ECB under a schedule of 44, 52 or 60 words (from
// AesExpandKey, or AesMakeDecryptionKey for decryption); input and output may
// be the same buffer.
void AesEncryptBlocks(std::span<const uint32_t> expandedKey, const uint8_t* input,
                      uint8_t* output, size_t count, AesEngine engine = AesPreferredEngine());
void AesDecryptBlocks(std::span<const uint32_t> decryptionKey, const uint8_t* input,
                      uint8_t* output, size_t count, AesEngine engine = AesPreferredEngine());

void AesEncryptBlock(const AesBlock& input, const AesExpandedKey128& expandedKey, AesBlock& output);
void AesEncryptBlock(const AesBlock& input, const AesExpandedKey192& expandedKey, AesBlock& output);
void AesEncryptBlock(const AesBlock& input, const AesExpandedKey256& expandedKey, AesBlock& output);

void AesDecryptBlock(const AesBlock& input, const AesExpandedKey128& decryptionKey,
                     AesBlock& output);
void AesDecryptBlock(const AesBlock& input, const AesExpandedKey192& decryptionKey,
                     AesBlock& output);
void AesDecryptBlock(const AesBlock& input, const AesExpandedKey256& decryptionKey,
                     AesBlock& output);

// The schedule for a raw key of any of the three sizes, for the block
// functions above.
class AesKeySchedule {
  public:
    enum class Use { Encryption, Decryption };
    // Throws std::invalid_argument unless the key has 16, 24 or 32 bytes.
    AesKeySchedule(std::span<const uint8_t> key, Use use);
    std::span<const uint32_t> words() const { return {words_.data(), size_}; }

  private:
    std::array<uint32_t, 60> words_{};
    size_t size_ = 0;
};

}  // namespace marvessa
