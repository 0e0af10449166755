#pragma once

#include "common/LibCrypto.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace marvessa {

// The standard block ciphers in their common modes, on OpenSSL's libcrypto,
// by the names `openssl enc` and the command line use ("aes-256-cbc").

enum class CipherMode { Ecb, Cbc, Ctr, Cfb, Cfb8, Cfb1, Ofb, Gcm, ChaCha20Poly1305 };

struct CipherAlgorithm {
    std::string_view name;       // "aes-128-cbc"
    std::string_view algorithm;  // "aes-128": what the key length belongs to
    const char* libraryName;     // "AES-128-CBC"
    CipherMode mode;
    size_t keyBytes;
    size_t blockBytes;
    bool legacy = false;  // single DES: only in OpenSSL's legacy provider

    // ECB takes no IV; GCM's is 12 bytes by default (NIST SP 800-38D's
    // recommended length, what Java and WebCrypto use); the rest one block.
    size_t ivBytes() const;
    // Only ECB and CBC work on whole blocks and need padding; the other
    // modes turn the block cipher into a stream cipher.
    bool takesPadding() const { return mode == CipherMode::Ecb || mode == CipherMode::Cbc; }
    // GCM and ChaCha20-Poly1305 authenticate: a tag after the ciphertext,
    // additional data beside it.
    bool authenticated() const { return mode == CipherMode::Gcm || mode == CipherMode::ChaCha20Poly1305; }
};

// GCM's tag, appended to the ciphertext as Java's and WebCrypto's AES/GCM do:
// 16 bytes unless a shorter one is asked for (Java's GCMParameterSpec(96, iv)),
// down to 4.
inline constexpr size_t kGcmTagBytes = 16;
inline constexpr size_t kShortestGcmTagBytes = 4;

std::span<const CipherAlgorithm> AllCiphers();
// A name in any case, or one of the aliases below; nullptr for a name we do
// not have.
const CipherAlgorithm* FindCipher(std::string_view name);

struct CipherAlias {
    std::string_view alias;  // "aes128"
    std::string_view name;   // "aes-128-cbc"
};
std::span<const CipherAlias> CipherAliases();

enum class CipherDirection { Encrypt, Decrypt };

// One run of a cipher over a message, with no padding: callers give ECB and
// CBC whole blocks by the end (BlockPadding pads them). The key must have
// the cipher's length, the IV its length (GCM: 1 to 64 bytes); wrong lengths
// are OperationError naming both lengths.
class StandardCipher {
  public:
    StandardCipher(const CipherAlgorithm& algorithm, CipherDirection direction, std::string_view key,
                   std::string_view iv, std::string_view aad = {}, size_t tagBytes = kGcmTagBytes);

    const CipherAlgorithm& algorithm() const { return algorithm_; }

    // Appends the output of the next piece: as many bytes as went in, except
    // that ECB and CBC keep a partial block for the next piece.
    void update(std::string_view in, std::string& out);
    // The same into `out`, which has room for in.size() bytes and the partial
    // block an earlier piece left; answers the end of what it wrote.
    char* update(std::string_view in, char* out);
    // The end. GCM encryption appends its tag; GCM decryption checks `tag`
    // and throws when it does not match. ECB and CBC throw when a partial
    // block is left.
    void finish(std::string& out, std::string_view tag = {});

  private:
    const CipherAlgorithm& algorithm_;
    size_t tagBytes_;
    CipherDirection direction_;
    libcrypto::CipherHandle cipher_;
    libcrypto::CipherContextHandle context_;
};

}  // namespace marvessa
