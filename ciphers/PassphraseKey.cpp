/*
 * Turns a passphrase and an optional salt into a cipher key and an IV, by PBKDF2-HMAC or by
 * repeated hashing. Both methods fill one buffer as long as key and IV together, which is split at
 * the end, so the IV depends on the key length asked for. The digest name is resolved in one
 * helper for the derivation and for its description, so the two agree on the defaults.
 */
#include "ciphers/PassphraseKey.h"

#include "common/Errors.h"
#include "common/LibCrypto.h"

#include <openssl/rand.h>

namespace marvessa {

using libcrypto::Bytes;
using libcrypto::IntLength;

namespace {

std::string DigestName(const KeyDerivation& derivation) {
    if (!derivation.digest.empty()) return derivation.digest;
    return derivation.method == KeyDerivationMethod::Pbkdf2 ? "SHA256" : "MD5";
}

}  // namespace

std::string KeyDerivation::description() const {
    if (method == KeyDerivationMethod::Pbkdf2)
        return "PBKDF2-" + DigestName(*this) + " with " + std::to_string(iterations) + " iterations";
    return "EVP_BytesToKey with " + DigestName(*this);
}

DerivedKey DeriveKey(const KeyDerivation& derivation, std::string_view passphrase, std::string_view salt,
                     size_t keyBytes, size_t ivBytes) {
    // An empty salt passes and adds no bytes to the hash input; one of 16 bytes, say, throws
    // before anything is derived.
    if (!salt.empty() && salt.size() != kSaltBytes) throw std::logic_error("salt of the wrong length");
    std::string both(keyBytes + ivBytes, '\0');
    const std::string name = DigestName(derivation);
    const libcrypto::DigestHandle digest = libcrypto::FetchDigest(name.c_str());
    if (derivation.method == KeyDerivationMethod::Pbkdf2) {
        libcrypto::Check(PKCS5_PBKDF2_HMAC(passphrase.data(), IntLength(passphrase.size()), Bytes(salt),
                                           IntLength(salt.size()), derivation.iterations, digest.get(),
                                           IntLength(both.size()), Bytes(both.data())),
                         "pbkdf2");
    } else {
        // EVP_BytesToKey: D_i = H(D_{i-1} || passphrase || salt), concatenated
        // until there are enough bytes for the key and the IV.
        libcrypto::DigestContextHandle context(EVP_MD_CTX_new());
        if (!context) libcrypto::ThrowLibraryError(name);
        std::string block;
        size_t filled = 0;
        while (filled < both.size()) {
            unsigned char bytes[EVP_MAX_MD_SIZE];
            unsigned int size = 0;
            // The context is started afresh each round. In the first round block is still empty,
            // so that digest covers the passphrase and salt alone; later rounds chain on the
            // digest before.
            libcrypto::Check(EVP_DigestInit_ex2(context.get(), digest.get(), nullptr), name);
            libcrypto::Check(EVP_DigestUpdate(context.get(), block.data(), block.size()), name);
            libcrypto::Check(EVP_DigestUpdate(context.get(), passphrase.data(), passphrase.size()), name);
            libcrypto::Check(EVP_DigestUpdate(context.get(), salt.data(), salt.size()), name);
            libcrypto::Check(EVP_DigestFinal_ex(context.get(), bytes, &size), name);
            block.assign(reinterpret_cast<const char*>(bytes), size);
            // The last digest may be longer than the space left. With SHA-256, a 32-byte key and a
            // 16-byte IV, round one gives 32 bytes and round two min(32, 48 - 32) = 16.
            const size_t take = std::min(block.size(), both.size() - filled);
            both.replace(filled, take, block, 0, take);
            filled += take;
        }
    }
    return {both.substr(0, keyBytes), both.substr(keyBytes)};
}

std::string RandomSalt() {
    std::string salt(kSaltBytes, '\0');
    if (RAND_bytes(Bytes(salt.data()), static_cast<int>(salt.size())) != 1)
        libcrypto::ThrowLibraryError("no random salt");
    return salt;
}

}  // namespace marvessa
