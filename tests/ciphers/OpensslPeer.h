/*
 * Runs whole blocks through libcrypto's EVP interface, giving tests a second result to compare
 * with, and prepares byte strings for such comparisons. OpensslEcb makes sure the providers are
 * loaded, then fetches the cipher by name and goes through init, update and final; a failing step
 * throws std::runtime_error. ZeroFilled can first bring a short input up to the whole blocks that
 * OpensslEcb needs.
 */
#pragma once

// OpenSSL's libcrypto as an independent implementation to compare against.

#include <openssl/evp.h>
#include <openssl/provider.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace marvessa::testing {

// Single DES lives in OpenSSL 3's legacy provider.
inline void LoadOpensslProviders() {
    // The static runs the loading once, even with several threads, and keeps its outcome, so after
    // a failure later calls throw too. The default provider is loaded by name because loading
    // another one explicitly stops OpenSSL from adding it by itself.
    static const bool loaded = [] {
        return OSSL_PROVIDER_load(nullptr, "legacy") && OSSL_PROVIDER_load(nullptr, "default");
    }();
    if (!loaded) throw std::runtime_error("OpenSSL providers did not load");
}

// ECB without padding; data must be a whole number of blocks.
inline std::string OpensslEcb(const char* cipherName, std::string_view key, std::string_view data,
                              bool encrypt) {
    LoadOpensslProviders();
    std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> cipher(
        EVP_CIPHER_fetch(nullptr, cipherName, nullptr), EVP_CIPHER_free);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    // EVP takes the key as a bare pointer and reads as many bytes as the cipher needs, so the size
    // must be compared before init.
    if (!cipher || !context ||
        static_cast<size_t>(EVP_CIPHER_get_key_length(cipher.get())) != key.size())
        throw std::runtime_error("OpenSSL cipher unavailable or key of the wrong size");
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (!EVP_CipherInit_ex2(context.get(), cipher.get(), keyBytes, nullptr, encrypt ? 1 : 0,
                            nullptr))
        throw std::runtime_error("OpenSSL init failed");
    // Padding is on by default: encryption would append a full block and decryption would try to
    // strip one.
    EVP_CIPHER_CTX_set_padding(context.get(), 0);
    // Update may write up to a block more than it was given, so there is spare room; the final
    // resize cuts the string to what was written.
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

// The tools' convention for a short last block: zero bytes up to the block size.
inline std::string ZeroFilled(std::string_view data, size_t blockSize, bool atLeastOneBlock) {
    // Rounds up: 17 bytes with a block size of 16 give 2 blocks, 16 give 1, and empty data gives 0
    // unless atLeastOneBlock asks for one.
    size_t blocks = (data.size() + blockSize - 1) / blockSize;
    if (atLeastOneBlock && blocks == 0) blocks = 1;
    std::string filled(data);
    filled.resize(blocks * blockSize, '\0');
    return filled;
}

// Reads two digits at a time in either case; an unpaired last digit adds no byte, and an empty
// string gives an empty result.
inline std::string HexToBytes(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

}  // namespace marvessa::testing
