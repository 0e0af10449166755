#pragma once

// OpenSSL's libcrypto as an independent implementation to compare against.

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace marvessa::testing {

// Single DES and MD4 live in OpenSSL 3's legacy provider; loading it hides the
// default one, so both are loaded, once, and unloaded at exit (LeakSanitizer
// would report them otherwise).
inline void LoadOpenSslProviders() {
    struct Providers {
        OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
        ~Providers() {
            if (standard) OSSL_PROVIDER_unload(standard);
            if (legacy) OSSL_PROVIDER_unload(legacy);
        }
    };
    static const Providers providers;
    if (!providers.legacy || !providers.standard)
        throw std::runtime_error("OpenSSL providers did not load");
}

// ECB without padding; data must be a whole number of blocks.
inline std::string OpenSslEcb(const char* cipherName, std::string_view key, std::string_view data,
                              bool encrypt) {
    LoadOpenSslProviders();
    std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
        EVP_CIPHER_fetch(nullptr, cipherName, nullptr), EVP_CIPHER_free);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    if (!cipher || !context ||
        static_cast<size_t>(EVP_CIPHER_get_key_length(cipher.get())) != key.size())
        throw std::runtime_error("OpenSSL cipher unavailable or key of the wrong size");
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (!EVP_CipherInit_ex2(context.get(), cipher.get(), keyBytes, nullptr, encrypt ? 1 : 0,
                            nullptr))
        throw std::runtime_error("OpenSSL init failed");
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    std::string out(data.size() + 32, '\0');
    int written = 0, finalWritten = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (!EVP_CipherUpdate(context.get(), outBytes, &written,
                          reinterpret_cast<const unsigned char*>(data.data()),
                          static_cast<int>(data.size())) ||
        !EVP_CipherFinal_ex(context.get(), outBytes + written, &finalWritten))
        throw std::runtime_error("OpenSSL cipher failed");
    out.resize(static_cast<size_t>(written + finalWritten));
    return out;
}

// The raw digest of `bytes` by OpenSSL ("MD4", "MD5", "SHA1").
inline std::string OpenSslDigest(const char* algorithm, std::string_view bytes) {
    LoadOpenSslProviders();
    EVP_MD* md = EVP_MD_fetch(nullptr, algorithm, nullptr);
    if (!md) throw std::runtime_error(std::string("OpenSSL has no ") + algorithm);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    const int ok = EVP_Digest(bytes.data(), bytes.size(), out, &size, md, nullptr);
    EVP_MD_free(md);
    if (!ok) throw std::runtime_error("EVP_Digest failed");
    return std::string(reinterpret_cast<const char*>(out), size);
}

}  // namespace marvessa::testing
