#pragma once

// The AES instructions of x86 processors (AES-NI), for Aes.cpp only: callers
// check AesInstructionsAvailable() first.

#include <cstddef>
#include <cstdint>

namespace marvessa::aes_hardware {

bool AesInstructionsAvailable();

// ECB over whole blocks with a schedule of 4 x (rounds + 1) words in the
// layout of Aes.h; rounds is 10, 12 or 14.
void EncryptBlocks(const uint32_t* expandedKey, int rounds, const uint8_t* input,
                   uint8_t* output, size_t count);
void DecryptBlocks(const uint32_t* decryptionKey, int rounds, const uint8_t* input,
                   uint8_t* output, size_t count);

}  // namespace marvessa::aes_hardware
