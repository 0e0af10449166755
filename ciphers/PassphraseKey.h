#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marvessa {

// The key and IV `openssl enc` and CryptoJS derive from a passphrase, and the
// "Salted__" format they write: the 8 magic bytes, the 8-byte salt, then the
// ciphertext.

enum class KeyDerivation {
    // EVP_BytesToKey with MD5 and one iteration: `openssl enc -md md5` and
    // CryptoJS.AES.encrypt(text, passphrase).
    Md5BytesToKey,
    // PBKDF2-HMAC-SHA256 with 10 000 iterations: `openssl enc -pbkdf2`.
    Pbkdf2Sha256,
};

inline constexpr std::string_view kSaltedMagic = "Salted__";
inline constexpr size_t kSaltBytes = 8;
inline constexpr size_t kSaltedHeaderBytes = kSaltedMagic.size() + kSaltBytes;
inline constexpr int kPbkdf2Iterations = 10000;

struct DerivedKey {
    std::string key;
    std::string iv;
};

DerivedKey DeriveKey(KeyDerivation derivation, std::string_view passphrase, std::string_view salt,
                     size_t keyBytes, size_t ivBytes);

// Eight random bytes from the library's generator.
std::string RandomSalt();

}  // namespace marvessa
