#include "digests/StandardDigest.h"

#include "common/Errors.h"

#include <openssl/core_names.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>

namespace marvessa {
namespace {

using libcrypto::Bytes;
using libcrypto::Check;

constexpr std::array kDigests = {
    DigestSpec{"md5", "MD5", 16},
    DigestSpec{"sha1", "SHA1", 20},
    DigestSpec{"sha224", "SHA224", 28},
    DigestSpec{"sha256", "SHA256", 32},
    DigestSpec{"sha384", "SHA384", 48},
    DigestSpec{"sha512", "SHA512", 64},
    DigestSpec{"sha512-224", "SHA512-224", 28},
    DigestSpec{"sha512-256", "SHA512-256", 32},
    DigestSpec{"sha3-224", "SHA3-224", 28},
    DigestSpec{"sha3-256", "SHA3-256", 32},
    DigestSpec{"sha3-384", "SHA3-384", 48},
    DigestSpec{"sha3-512", "SHA3-512", 64},
    DigestSpec{"sm3", "SM3", 32},
    DigestSpec{"blake2b-512", "BLAKE2B-512", 64},
    DigestSpec{"blake2s-256", "BLAKE2S-256", 32},
    // CRC-32 of ISO-HDLC, as zlib, gzip, PNG and `crc32` compute it.
    DigestSpec{"crc32", nullptr, 4},
};

// zlib counts in unsigned int.
constexpr size_t kMaxCrcPiece = size_t{1} << 30;

}  // namespace

std::span<const DigestSpec> AllDigests() { return kDigests; }

const DigestSpec* FindDigest(std::string_view name) {
    const auto found = std::find_if(kDigests.begin(), kDigests.end(),
                                    [&](const DigestSpec& spec) { return spec.name == name; });
    return found == kDigests.end() ? nullptr : &*found;
}

StandardDigest::StandardDigest(const DigestSpec& spec) : spec_(spec) {
    if (!spec.hash()) return;
    digest_ = libcrypto::FetchDigest(spec.libraryName);
    context_.reset(EVP_MD_CTX_new());
    if (!context_) libcrypto::ThrowLibraryError("digest context");
    Check(EVP_DigestInit_ex2(context_.get(), digest_.get(), nullptr), spec.libraryName);
}

void StandardDigest::feed(std::string_view bytes) {
    if (spec_.hash()) {
        Check(EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()), spec_.libraryName);
        return;
    }
    for (size_t done = 0; done < bytes.size(); done += kMaxCrcPiece) {
        const std::string_view piece = bytes.substr(done, kMaxCrcPiece);
        crc_ = static_cast<uint32_t>(crc32(crc_, Bytes(piece), static_cast<unsigned>(piece.size())));
    }
}

std::string StandardDigest::finish() {
    if (!spec_.hash()) {
        // Big-endian, as the checksum is written in hex.
        return {static_cast<char>(crc_ >> 24), static_cast<char>(crc_ >> 16),
                static_cast<char>(crc_ >> 8), static_cast<char>(crc_)};
    }
    std::string digest(EVP_MAX_MD_SIZE, '\0');
    unsigned int size = 0;
    Check(EVP_DigestFinal_ex(context_.get(), Bytes(digest.data()), &size), spec_.libraryName);
    digest.resize(size);
    return digest;
}

StandardHmac::StandardHmac(const DigestSpec& spec, std::string_view key) {
    if (!spec.hash())
        ThrowError("hmac needs a hash; " + std::string(spec.name) + " is a checksum");
    mac_.reset(EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr));
    if (!mac_) libcrypto::ThrowLibraryError("OpenSSL has no hmac");
    context_.reset(EVP_MAC_CTX_new(mac_.get()));
    if (!context_) libcrypto::ThrowLibraryError("hmac context");
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(spec.libraryName), 0),
        OSSL_PARAM_construct_end()};
    // An empty key is a valid HMAC key; the library wants a non-null pointer for it.
    static const unsigned char kNoKey = 0;
    Check(EVP_MAC_init(context_.get(), key.empty() ? &kNoKey : Bytes(key), key.size(), params),
          "hmac");
}

void StandardHmac::feed(std::string_view bytes) {
    Check(EVP_MAC_update(context_.get(), Bytes(bytes), bytes.size()), "hmac");
}

std::string StandardHmac::finish() {
    std::string mac(EVP_MAX_MD_SIZE, '\0');
    size_t size = 0;
    Check(EVP_MAC_final(context_.get(), Bytes(mac.data()), &size, mac.size()), "hmac");
    mac.resize(size);
    return mac;
}

std::string DigestBytes(const DigestSpec& spec, std::string_view bytes) {
    StandardDigest digest(spec);
    digest.feed(bytes);
    return digest.finish();
}

std::string HmacBytes(const DigestSpec& spec, std::string_view key, std::string_view bytes) {
    StandardHmac hmac(spec, key);
    hmac.feed(bytes);
    return hmac.finish();
}

}  // namespace marvessa
