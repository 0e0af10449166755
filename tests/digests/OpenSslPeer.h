#pragma once

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace marvessa::testing {

// MD4 lives in OpenSSL 3's legacy provider; loading it hides the default one,
// so both are loaded, once.
inline void LoadOpenSslProviders() {
    static const bool loaded = OSSL_PROVIDER_load(nullptr, "legacy") != nullptr &&
                               OSSL_PROVIDER_load(nullptr, "default") != nullptr;
    if (!loaded) throw std::runtime_error("OpenSSL providers did not load");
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

inline std::string RandomBytes(std::mt19937& rng, std::size_t size) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(byte(rng));
    return bytes;
}

}  // namespace marvessa::testing
