#pragma once

#include "common/LibCrypto.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace marvessa {

// The standard hashes on OpenSSL's libcrypto, CRC-32 beside them, and HMAC
// over each hash; by the names the command line uses ("sha256", "sm3").

struct DigestAlgorithm {
    std::string_view name;    // "sha512-256"
    const char* libraryName;  // "SHA512-256"; nullptr for crc32
    size_t bytes;             // length of the digest
    bool legacy = false;      // MD4: only in OpenSSL's legacy provider
    bool hash() const { return libraryName != nullptr; }  // HMAC needs one
};

std::span<const DigestAlgorithm> AllDigests();
const DigestAlgorithm* FindDigest(std::string_view name);  // nullptr when unknown

// MD4 (RFC 1320), broken and so not among AllDigests(): only the md4 command
// and the digest tab's MD4 run it.
inline constexpr DigestAlgorithm kMd4Digest{"md4", "MD4", 16, true};

// A digest a piece at a time; finish gives the raw digest bytes and ends it.
class StandardDigest {
  public:
    explicit StandardDigest(const DigestAlgorithm& algorithm);

    void feed(std::string_view bytes);
    std::string finish();

  private:
    const DigestAlgorithm& algorithm_;
    libcrypto::DigestHandle digest_;
    libcrypto::DigestContextHandle context_;
    uint32_t crc_ = 0;
};

// HMAC (RFC 2104) over a hash. CRC-32 is no hash and throws OperationError.
class StandardHmac {
  public:
    StandardHmac(const DigestAlgorithm& algorithm, std::string_view key);

    void feed(std::string_view bytes);
    std::string finish();

  private:
    libcrypto::MacHandle mac_;
    libcrypto::MacContextHandle context_;
};

// The whole-message forms.
std::string DigestBytes(const DigestAlgorithm& algorithm, std::string_view bytes);
std::string HmacBytes(const DigestAlgorithm& algorithm, std::string_view key, std::string_view bytes);

}  // namespace marvessa
