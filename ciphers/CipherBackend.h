#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace marvessa {

struct CipherAlgorithm;
enum class CipherDirection;

// The library that runs a cipher for StandardCipher, which has checked the
// key, IV, additional data and tag length against the algorithm already.
class CipherBackend {
  public:
    virtual ~CipherBackend() = default;
    // Writes into `out`, which has room for in.size() bytes and a block (what
    // is held comes out at the end); answers the end of what it wrote.
    virtual char* update(std::string_view in, char* out) = 0;
    virtual void finish(std::string& out, std::string_view tag) = 0;
    // Input taken but not yet given out: CCM keeps the whole message until
    // the end, libgcrypt's GCM a partial block.
    virtual size_t heldBytes() const = 0;
};

struct CipherSetup {
    const CipherAlgorithm& algorithm;
    CipherDirection direction;
    std::string_view key;
    std::string_view iv;
    std::string_view aad;
    size_t tagBytes;
};

// OpenSSL's libcrypto, for everything it has.
std::unique_ptr<CipherBackend> MakeLibcryptoBackend(const CipherSetup& setup);
// libgcrypt, for SM4's GCM and CCM, which OpenSSL 3.0 lacks.
std::unique_ptr<CipherBackend> MakeLibgcryptBackend(const CipherSetup& setup);

// CCM authenticates the length before the first byte: a message is taken
// whole, up to this size, which keeps a run (the message, its ciphertext and
// their text form) within 64 MiB.
inline constexpr size_t kMostCcmMessageBytes = size_t{8} << 20;

// The one error of a tag that does not check out, whichever library found it.
[[noreturn]] void ThrowTagMismatch();

// Throws unless a CCM message of `size` bytes is within what its IV's length
// allows (a 13-byte IV leaves two bytes for the length) and within
// kMostCcmMessageBytes.
void CheckCcmLength(const CipherAlgorithm& algorithm, size_t ivBytes, size_t size);

}  // namespace marvessa
