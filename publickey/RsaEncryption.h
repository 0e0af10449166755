#pragma once

#include "common/LibCrypto.h"

#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// RSA encryption paddings: PKCS#1 v1.5, and OAEP with SHA-1 or SHA-256
// (MGF1 over the same hash, no label), as Java's RSA/ECB/OAEPWith...Padding.
enum class RsaEncryptionPadding { Pkcs1, Oaep, OaepSha256 };
std::optional<RsaEncryptionPadding> RsaEncryptionPaddingByName(std::string_view name);  // "pkcs1", "oaep", "oaep-sha256"

// The most plaintext bytes one block takes: k-11, k-42, k-66 for a modulus
// of k bytes.
size_t RsaLargestPlaintext(const EVP_PKEY* key, RsaEncryptionPadding padding);

// With `segmented`, a plaintext longer than one block is cut into pieces of
// the largest size and the ciphertext blocks are joined (分段加密), and
// decryption takes any whole number of blocks; without, one block only.
std::string RsaEncrypt(const EVP_PKEY* key, std::string_view plaintext, RsaEncryptionPadding padding,
                       bool segmented);
std::string RsaDecrypt(const EVP_PKEY* key, std::string_view ciphertext, RsaEncryptionPadding padding,
                       bool segmented);

}  // namespace marvessa
