#pragma once

// OpenSSL's libcrypto, wrapped once: owning handles for its objects and one
// place where its error queue becomes our OperationError. Callers of the
// cipher and digest classes never see a raw handle or a library error code.

#include <openssl/evp.h>

#include <memory>
#include <string_view>

namespace marvessa::libcrypto {

template <typename Object, void (*Free)(Object*)>
struct Deleter {
    void operator()(Object* object) const { Free(object); }
};

using CipherHandle = std::unique_ptr<EVP_CIPHER, Deleter<EVP_CIPHER, EVP_CIPHER_free>>;
using CipherContextHandle =
    std::unique_ptr<EVP_CIPHER_CTX, Deleter<EVP_CIPHER_CTX, EVP_CIPHER_CTX_free>>;
using DigestHandle = std::unique_ptr<EVP_MD, Deleter<EVP_MD, EVP_MD_free>>;
using DigestContextHandle = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX, EVP_MD_CTX_free>>;
using MacHandle = std::unique_ptr<EVP_MAC, Deleter<EVP_MAC, EVP_MAC_free>>;
using MacContextHandle = std::unique_ptr<EVP_MAC_CTX, Deleter<EVP_MAC_CTX, EVP_MAC_CTX_free>>;
using KeyHandle = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using KeyContextHandle = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;

// Sets the library up the way this program uses it: algorithms by their
// providers' names only, without its table of the old names of every cipher
// and digest. Every entry point calls it before its first library call
// (the first initialisation decides); the fetches below do.
void Initialise();

// Throws OperationError "<what>: <the library's first queued reason>" and
// empties the queue; "<what>" alone when the library queued nothing.
[[noreturn]] void ThrowLibraryError(std::string_view what);

// Throws through ThrowLibraryError unless the library call succeeded (1).
inline void Check(int result, std::string_view what) {
    if (result != 1) ThrowLibraryError(what);
}

// An algorithm by its library name. Single DES and MD4 live in the legacy
// provider, which is loaded into a library context of its own the first time
// a legacy algorithm is asked for, so the default context stays as the system
// set it.
CipherHandle FetchCipher(const char* name, bool legacy = false);
DigestHandle FetchDigest(const char* name, bool legacy = false);
MacHandle FetchMac(const char* name);

// Whole-block friendly views of our byte strings.
inline const unsigned char* Bytes(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}
inline unsigned char* Bytes(char* bytes) { return reinterpret_cast<unsigned char*>(bytes); }

// A library length from one of ours; the library counts in int, so larger
// pieces are cut by the callers.
int IntLength(size_t size);

}  // namespace marvessa::libcrypto
