#pragma once

#include "ciphers/CipherBackend.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace marvessa {

// The standard block ciphers in their common modes, on OpenSSL's libcrypto,
// by the names `openssl enc` and the command line use ("aes-256-cbc").

enum class CipherMode { Ecb, Cbc, Ctr, Cfb, Cfb8, Cfb1, Ofb, Gcm, Ccm, ChaCha20Poly1305 };

struct CipherAlgorithm {
    std::string_view name;       // "aes-128-cbc"
    std::string_view algorithm;  // "aes-128": what the key length belongs to
    const char* libraryName;     // "AES-128-CBC"
    CipherMode mode;
    size_t keyBytes;
    size_t blockBytes;
    bool legacy = false;     // single DES: only in OpenSSL's legacy provider
    bool libgcrypt = false;  // SM4-GCM and SM4-CCM: not in OpenSSL 3.0

    // ECB takes no IV; GCM's is 12 bytes by default (NIST SP 800-38D's
    // recommended length, what Java and WebCrypto use), and so is CCM's
    // nonce (RFC 8998's); the rest one block.
    size_t ivBytes() const;
    // Only ECB and CBC work on whole blocks and need padding; the other
    // modes turn the block cipher into a stream cipher.
    bool takesPadding() const { return mode == CipherMode::Ecb || mode == CipherMode::Cbc; }
    // A stream mode of a block cipher pads too, when asked (none unless
    // given): CryptoJS pads CTR, CFB and OFB with PKCS#7 by default, and
    // Java takes AES/CFB/PKCS5Padding. Authenticated modes never pad.
    bool acceptsPadding() const { return !authenticated() && blockBytes > 1; }
    // GCM, CCM and ChaCha20-Poly1305 authenticate: a tag after the
    // ciphertext, additional data beside it.
    bool authenticated() const {
        return mode == CipherMode::Gcm || mode == CipherMode::Ccm || mode == CipherMode::ChaCha20Poly1305;
    }
    // GCM's and CCM's tag can be cut short; ChaCha20-Poly1305's cannot.
    bool takesTagLength() const { return mode == CipherMode::Gcm || mode == CipherMode::Ccm; }
};

// The tag, appended to the ciphertext as Java's and WebCrypto's AES/GCM do:
// 16 bytes unless a shorter one is asked for (Java's GCMParameterSpec(96, iv)),
// down to 4 (CCM: an even number).
inline constexpr size_t kFullTagBytes = 16;
inline constexpr size_t kShortestTagBytes = 4;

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
// the cipher's length, the IV its length (GCM: 1 to 64 bytes, CCM: 7 to 13);
// wrong lengths are OperationError naming both lengths.
class StandardCipher {
  public:
    StandardCipher(const CipherAlgorithm& algorithm, CipherDirection direction, std::string_view key,
                   std::string_view iv, std::string_view aad = {}, size_t tagBytes = kFullTagBytes);

    const CipherAlgorithm& algorithm() const { return algorithm_; }

    // Appends the output of the next piece: as many bytes as went in, except
    // that ECB and CBC keep a partial block for the next piece, SM4-GCM may,
    // and CCM keeps everything until the end.
    void update(std::string_view in, std::string& out);
    // The same into `out`, which has room for in.size() bytes and a block;
    // answers the end of what it wrote.
    char* update(std::string_view in, char* out);
    // The end. An authenticated encryption appends its tag; decryption checks
    // `tag` and throws when it does not match (CCM gives out nothing then).
    // ECB and CBC throw when a partial block is left.
    void finish(std::string& out, std::string_view tag = {});

    // What update has taken and not given out yet.
    size_t heldBytes() const { return backend_->heldBytes(); }

  private:
    const CipherAlgorithm& algorithm_;
    std::unique_ptr<CipherBackend> backend_;
};

}  // namespace marvessa
