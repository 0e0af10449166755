#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marvessa {

// The key and IV `openssl enc` and CryptoJS derive from a passphrase, and the
// "Salted__" format they write: the 8 magic bytes, the 8-byte salt, then the
// ciphertext.

enum class KeyDerivationMethod {
    // EVP_BytesToKey, one iteration: `openssl enc` without -pbkdf2, and
    // CryptoJS.AES.encrypt(text, passphrase) with MD5.
    BytesToKey,
    // PBKDF2-HMAC: `openssl enc -pbkdf2` or `-iter N`.
    Pbkdf2,
};

inline constexpr int kPbkdf2Iterations = 10000;

// How a passphrase becomes the key and IV. The digest is OpenSSL's name of
// it; none gives the defaults: MD5 for EVP_BytesToKey (CryptoJS's, which
// callers rely on) and SHA-256 for PBKDF2 (openssl enc's).
struct KeyDerivation {
    KeyDerivationMethod method = KeyDerivationMethod::BytesToKey;
    std::string digest;
    int iterations = kPbkdf2Iterations;  // PBKDF2 only

    // "EVP_BytesToKey with MD5", "PBKDF2-SHA256 with 10000 iterations".
    std::string description() const;
};

inline constexpr std::string_view kSaltedMagic = "Salted__";
inline constexpr size_t kSaltBytes = 8;
inline constexpr size_t kSaltedHeaderBytes = kSaltedMagic.size() + kSaltBytes;
struct DerivedKey {
    std::string key;
    std::string iv;
};

// The salt is 8 bytes, or none (`openssl enc -nosalt`).
DerivedKey DeriveKey(const KeyDerivation& derivation, std::string_view passphrase, std::string_view salt,
                     size_t keyBytes, size_t ivBytes);

// Eight random bytes from the library's generator.
std::string RandomSalt();

}  // namespace marvessa
