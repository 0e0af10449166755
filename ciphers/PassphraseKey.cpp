/*
 * Stretches a passphrase and an 8-byte salt into a cipher key and IV, by PBKDF2 or by chained MD5.
 * Both ways fill one buffer that is then cut in two, so the same passphrase, salt and lengths give
 * the same pair again.
 */
#include "ciphers/PassphraseKey.h"

#include "common/Errors.h"
#include "common/LibCrypto.h"

#include <openssl/rand.h>

namespace marvessa {

using libcrypto::Bytes;
using libcrypto::IntLength;

DerivedKey DeriveKey(KeyDerivation derivation, std::string_view passphrase, std::string_view salt,
                     size_t keyBytes, size_t ivBytes) {
    // A wrong salt length is a mistake in the calling code, hence logic_error and not the
    // ThrowError used for bad user input.
    if (salt.size() != kSaltBytes) throw std::logic_error("salt of the wrong length");
    // Key and IV come from one run of bytes: a 32-byte key and a 16-byte IV make 48.
    std::string both(keyBytes + ivBytes, '\0');
    if (derivation == KeyDerivation::Pbkdf2Sha256) {
        const libcrypto::DigestHandle sha256 = libcrypto::FetchDigest("SHA256");
        libcrypto::Check(PKCS5_PBKDF2_HMAC(passphrase.data(), IntLength(passphrase.size()), Bytes(salt),
                                           IntLength(salt.size()), kPbkdf2Iterations, sha256.get(),
                                           IntLength(both.size()), Bytes(both.data())),
                         "pbkdf2");
    } else {
        // EVP_BytesToKey: D_i = MD5(D_{i-1} || passphrase || salt), concatenated
        // until there are enough bytes for the key and the IV.
        const libcrypto::DigestHandle md5 = libcrypto::FetchDigest("MD5");
        libcrypto::DigestContextHandle context(EVP_MD_CTX_new());
        if (!context) libcrypto::ThrowLibraryError("md5");
        // Empty in the first round, so D_1 is the MD5 of passphrase and salt alone.
        std::string block;
        size_t filled = 0;
        while (filled < both.size()) {
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int size = 0;
            libcrypto::Check(EVP_DigestInit_ex2(context.get(), md5.get(), nullptr), "md5");
            libcrypto::Check(EVP_DigestUpdate(context.get(), block.data(), block.size()), "md5");
            libcrypto::Check(EVP_DigestUpdate(context.get(), passphrase.data(), passphrase.size()), "md5");
            libcrypto::Check(EVP_DigestUpdate(context.get(), salt.data(), salt.size()), "md5");
            libcrypto::Check(EVP_DigestFinal_ex(context.get(), digest, &size), "md5");
            block.assign(reinterpret_cast<const char*>(digest), size);
            // Cuts the last digest to what is still needed: for 24 + 16 = 40 bytes the rounds take
            // 16, 16 and 8.
            const size_t take = std::min(block.size(), both.size() - filled);
            both.replace(filled, take, block, 0, take);
            filled += take;
        }
    }
    // With ivBytes 0 the second substr starts exactly at the end, which is valid and gives an
    // empty IV.
    return {both.substr(0, keyBytes), both.substr(keyBytes)};
}

std::string RandomSalt() {
    std::string salt(kSaltBytes, '\0');
    if (RAND_bytes(Bytes(salt.data()), static_cast<int>(salt.size())) != 1)
        libcrypto::ThrowLibraryError("no random salt");
    return salt;
}

}  // namespace marvessa
