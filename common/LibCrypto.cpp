#include "common/LibCrypto.h"

#include "common/Errors.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/provider.h>

#include <climits>
#include <stdexcept>
#include <string>

namespace marvessa::libcrypto {
namespace {

// The legacy provider with the default one beside it (it hides the default
// one otherwise), in a context of its own, unloaded at exit.
class LegacyContext {
  public:
    LegacyContext()
        : context_(OSSL_LIB_CTX_new()),
          legacy_(context_ ? OSSL_PROVIDER_load(context_, "legacy") : nullptr),
          standard_(context_ ? OSSL_PROVIDER_load(context_, "default") : nullptr) {}
    ~LegacyContext() {
        if (standard_) OSSL_PROVIDER_unload(standard_);
        if (legacy_) OSSL_PROVIDER_unload(legacy_);
        if (context_) OSSL_LIB_CTX_free(context_);
    }
    LegacyContext(const LegacyContext&) = delete;
    LegacyContext& operator=(const LegacyContext&) = delete;

    OSSL_LIB_CTX* get() const { return legacy_ && standard_ ? context_ : nullptr; }

  private:
    OSSL_LIB_CTX* context_;
    OSSL_PROVIDER* legacy_;
    OSSL_PROVIDER* standard_;
};

OSSL_LIB_CTX* Legacy() {
    static const LegacyContext context;
    return context.get();
}

}  // namespace

// Algorithms are fetched by the names their providers give them, so the
// library need not first fill its table of the old names of every cipher
// and digest, which costs a millisecond or two of every run; and nothing is
// freed at exit, which the system does at once (a few tenths of a
// millisecond of every short run otherwise). Settled once, before the first
// fetch (the first initialisation decides).
void Initialise() {
    static const bool done = OPENSSL_init_crypto(
        OPENSSL_INIT_NO_ADD_ALL_CIPHERS | OPENSSL_INIT_NO_ADD_ALL_DIGESTS | OPENSSL_INIT_NO_ATEXIT, nullptr);
    (void)done;
}

void ThrowLibraryError(std::string_view what) {
    std::string message(what);
    if (const unsigned long code = ERR_get_error(); code != 0) {
        if (const char* reason = ERR_reason_error_string(code)) {
            message += ": ";
            message += reason;
        }
    }
    ERR_clear_error();
    ThrowError(message);
}

namespace {

// The library context to fetch from: the default one, or the legacy one.
OSSL_LIB_CTX* ContextFor(const char* name, bool legacy) {
    Initialise();
    if (!legacy) return nullptr;
    OSSL_LIB_CTX* context = Legacy();
    if (!context) ThrowLibraryError(std::string(name) + " needs OpenSSL's legacy provider, which did not load");
    return context;
}

}  // namespace

CipherHandle FetchCipher(const char* name, bool legacy) {
    CipherHandle cipher(EVP_CIPHER_fetch(ContextFor(name, legacy), name, nullptr));
    if (!cipher) ThrowLibraryError(std::string("OpenSSL has no cipher ") + name);
    return cipher;
}

DigestHandle FetchDigest(const char* name, bool legacy) {
    DigestHandle digest(EVP_MD_fetch(ContextFor(name, legacy), name, nullptr));
    if (!digest) ThrowLibraryError(std::string("OpenSSL has no digest ") + name);
    return digest;
}

MacHandle FetchMac(const char* name) {
    Initialise();
    MacHandle mac(EVP_MAC_fetch(nullptr, name, nullptr));
    if (!mac) ThrowLibraryError(std::string("OpenSSL has no mac ") + name);
    return mac;
}

int IntLength(size_t size) {
    if (size > static_cast<size_t>(INT_MAX)) throw std::length_error("piece too large for libcrypto");
    return static_cast<int>(size);
}

}  // namespace marvessa::libcrypto
