#pragma once

#include "common/LibCrypto.h"
#include "digests/StandardDigest.h"
#include "publickey/KeyReading.h"
#include "publickey/Sm2Signature.h"

#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// RSA signature paddings: PKCS#1 v1.5 (SHA256withRSA, "RSA2") and PSS with
// the salt as long as the hash and MGF1 over the same hash.
enum class RsaSignaturePadding { Pkcs1, Pss };

inline constexpr std::string_view kSm2DefaultUserId = "1234567812345678";

struct SignatureOptions {
    // RSA's hash (none: SHA-256); SM2 signs SM3(Z‖M) and takes no other.
    const DigestAlgorithm* digest = nullptr;
    RsaSignaturePadding padding = RsaSignaturePadding::Pkcs1;
    std::string userId = std::string(kSm2DefaultUserId);  // SM2's ID in Z
    SignatureFormat format = SignatureFormat::Der;        // SM2 only
};

// Signs or verifies a message given a piece at a time, so that a large one
// is never held.
class MessageSignature {
  public:
    enum class Purpose { Sign, Verify };
    MessageSignature(const LoadedKey& key, const SignatureOptions& options, Purpose purpose);

    void feed(std::string_view bytes);
    std::string sign();
    // Empty when the signature is good, else why not (OperationError when it
    // is not a signature of the key's kind at all).
    std::string verify(std::string_view signature);

  private:
    KeyAlgorithm algorithm_;
    size_t signatureBytes_;  // RSA: the modulus
    int keyBits_;
    SignatureFormat format_;
    libcrypto::DigestContextHandle context_;
};

}  // namespace marvessa
