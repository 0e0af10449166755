/*
 * Computes message digests and HMACs through OpenSSL's EVP calls, and CRC-32 through zlib, with a
 * fixed table tying command-line names to library names. A null library name marks the checksum
 * and sends construction, feeding and finishing down the zlib path. Both classes are used in one
 * order: construct, feed pieces of whatever size, then finish. The helpers at the end run that
 * sequence for a message already in memory.
 */
#include "digests/StandardDigest.h"

#include "common/AsciiNames.h"
#include "common/Errors.h"

#include <openssl/core_names.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <array>
#include <climits>

namespace marvessa {
namespace {

using libcrypto::Bytes;
using libcrypto::Check;

// Names must be lowercase here, since FindDigest lowercases only the name it is asked for and then
// compares exactly.
constexpr std::array kDigests = {
    DigestAlgorithm{"md5", "MD5", 16},
    DigestAlgorithm{"sha1", "SHA1", 20},
    DigestAlgorithm{"sha224", "SHA224", 28},
    DigestAlgorithm{"sha256", "SHA256", 32},
    DigestAlgorithm{"sha384", "SHA384", 48},
    DigestAlgorithm{"sha512", "SHA512", 64},
    DigestAlgorithm{"sha512-224", "SHA512-224", 28},
    DigestAlgorithm{"sha512-256", "SHA512-256", 32},
    DigestAlgorithm{"sha3-224", "SHA3-224", 28},
    DigestAlgorithm{"sha3-256", "SHA3-256", 32},
    DigestAlgorithm{"sha3-384", "SHA3-384", 48},
    DigestAlgorithm{"sha3-512", "SHA3-512", 64},
    DigestAlgorithm{"sm3", "SM3", 32},
    DigestAlgorithm{"blake2b-512", "BLAKE2B-512", 64},
    DigestAlgorithm{"blake2s-256", "BLAKE2S-256", 32},
    // CRC-32 of ISO-HDLC, as zlib, gzip, PNG and `crc32` compute it.
    DigestAlgorithm{"crc32", nullptr, 4},
};

// zlib counts in unsigned int.
constexpr size_t kMaxCrcPiece = size_t{1} << 30;

}  // namespace

std::span<const DigestAlgorithm> AllDigests() { return kDigests; }

// "SHA256" folds to "sha256" and matches, while "sha-256" does not, because punctuation counts.
// The pointer refers into the static table, so it stays valid for a StandardDigest to keep.
const DigestAlgorithm* FindDigest(std::string_view name) {
    const std::string folded = AsciiLowercase(name);
    const auto found = std::find_if(kDigests.begin(), kDigests.end(),
                                    [&](const DigestAlgorithm& algorithm) { return algorithm.name == folded; });
    return found == kDigests.end() ? nullptr : &*found;
}

// Only a reference to the algorithm is kept, so it must outlive this object. The checksum returns
// early without any library handles: its whole state is crc_, whose initial 0 is zlib's starting
// value.
StandardDigest::StandardDigest(const DigestAlgorithm& algorithm) : algorithm_(algorithm) {
    if (!algorithm.hash()) return;
    digest_ = libcrypto::FetchDigest(algorithm.libraryName, algorithm.legacy);
    context_.reset(EVP_MD_CTX_new());
    if (!context_) libcrypto::ThrowLibraryError("digest context");
    Check(EVP_DigestInit_ex2(context_.get(), digest_.get(), nullptr), algorithm.libraryName);
}

void StandardDigest::feed(std::string_view bytes) {
    if (algorithm_.hash()) {
        Check(EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()), algorithm_.libraryName);
        return;
    }
    // With 2.5 GiB the pieces are 1, 1 and 0.5 GiB, substr clipping the last. An empty input skips
    // the loop, which matters because zlib's crc32 answers its initial value for a null buffer and
    // would lose the running checksum.
    for (size_t done = 0; done < bytes.size(); done += kMaxCrcPiece) {
        const std::string_view piece = bytes.substr(done, kMaxCrcPiece);
        crc_ = static_cast<uint32_t>(crc32(crc_, Bytes(piece), static_cast<unsigned>(piece.size())));
    }
}

std::string StandardDigest::finish() {
    if (!algorithm_.hash()) {
        // Big-endian, as the checksum is written in hex.
        return {static_cast<char>(crc_ >> 24), static_cast<char>(crc_ >> 16),
                static_cast<char>(crc_ >> 8), static_cast<char>(crc_)};
    }
    // Room for the largest digest EVP can give, cut afterwards to the length the library reports.
    std::string digest(EVP_MAX_MD_SIZE, '\0');
    unsigned int size = 0;
    Check(EVP_DigestFinal_ex(context_.get(), Bytes(digest.data()), &size), algorithm_.libraryName);
    digest.resize(size);
    return digest;
}

StandardHmac::StandardHmac(const DigestAlgorithm& algorithm, std::string_view key) {
    // Refused before any library object is made, as the null libraryName could not serve as the
    // digest parameter below.
    if (!algorithm.hash())
        ThrowError("hmac needs a hash; " + std::string(algorithm.name) + " is a checksum");
    mac_ = libcrypto::FetchMac(OSSL_MAC_NAME_HMAC);
    context_.reset(EVP_MAC_CTX_new(mac_.get()));
    if (!context_) libcrypto::ThrowLibraryError("hmac context");
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, const_cast<char*>(algorithm.libraryName), 0),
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
    // Unlike the digest call, this one is told the buffer's capacity as well as where to put the
    // length written.
    Check(EVP_MAC_final(context_.get(), Bytes(mac.data()), &size, mac.size()), "hmac");
    mac.resize(size);
    return mac;
}

std::string DigestBytes(const DigestAlgorithm& algorithm, std::string_view bytes) {
    StandardDigest digest(algorithm);
    digest.feed(bytes);
    return digest.finish();
}

std::string HmacBytes(const DigestAlgorithm& algorithm, std::string_view key, std::string_view bytes) {
    StandardHmac hmac(algorithm, key);
    hmac.feed(bytes);
    return hmac.finish();
}

}  // namespace marvessa
