/*
 * Holds the table of supported ciphers, finds an entry by name or alias, and runs one message
 * through the chosen entry. The constructor checks key, IV, additional data and tag length against
 * the entry, then has a libgcrypt or libcrypto backend made, to which update and finish pass their
 * work. A run is constructed, updated piece by piece and finished at the end. Two helpers word the
 * errors for a tag that does not match and a message too long for CCM.
 */
#include "ciphers/StandardCipher.h"

#include "ciphers/KeyMaterial.h"
#include "common/AsciiNames.h"
#include "common/Errors.h"

#include <algorithm>
#include <array>
#include <string>

namespace marvessa {
namespace {

// The constructor's upper limit for a GCM IV; the lower one is a single byte, as an empty IV is
// refused.
constexpr size_t kMaxGcmIvBytes = 64;
// CCM's nonce leaves 15 - n bytes for the message's length: at least 2.
constexpr size_t kShortestCcmIvBytes = 7;
// A 13-byte nonce leaves 15 - 13 = 2 length bytes, so messages below 65536 bytes; a 7-byte nonce
// leaves 8.
constexpr size_t kLongestCcmIvBytes = 13;

// Names must be lowercase and unique: FindCipher compares them with a lowercased name and takes
// the first match. The last two numbers are key and block bytes, the optional flags after them
// legacy and libgcrypt. The block size also sets the default IV length of most modes and the spare
// room update reserves.
constexpr std::array kCiphers = {
    CipherAlgorithm{"aes-128-ecb", "aes-128", "AES-128-ECB", CipherMode::Ecb, 16, 16},
    CipherAlgorithm{"aes-128-cbc", "aes-128", "AES-128-CBC", CipherMode::Cbc, 16, 16},
    CipherAlgorithm{"aes-128-ctr", "aes-128", "AES-128-CTR", CipherMode::Ctr, 16, 16},
    CipherAlgorithm{"aes-128-cfb", "aes-128", "AES-128-CFB", CipherMode::Cfb, 16, 16},
    CipherAlgorithm{"aes-128-cfb8", "aes-128", "AES-128-CFB8", CipherMode::Cfb8, 16, 16},
    CipherAlgorithm{"aes-128-cfb1", "aes-128", "AES-128-CFB1", CipherMode::Cfb1, 16, 16},
    CipherAlgorithm{"aes-128-ofb", "aes-128", "AES-128-OFB", CipherMode::Ofb, 16, 16},
    CipherAlgorithm{"aes-128-gcm", "aes-128", "AES-128-GCM", CipherMode::Gcm, 16, 16},
    CipherAlgorithm{"aes-128-ccm", "aes-128", "AES-128-CCM", CipherMode::Ccm, 16, 16},
    CipherAlgorithm{"aes-192-ecb", "aes-192", "AES-192-ECB", CipherMode::Ecb, 24, 16},
    CipherAlgorithm{"aes-192-cbc", "aes-192", "AES-192-CBC", CipherMode::Cbc, 24, 16},
    CipherAlgorithm{"aes-192-ctr", "aes-192", "AES-192-CTR", CipherMode::Ctr, 24, 16},
    CipherAlgorithm{"aes-192-cfb", "aes-192", "AES-192-CFB", CipherMode::Cfb, 24, 16},
    CipherAlgorithm{"aes-192-cfb8", "aes-192", "AES-192-CFB8", CipherMode::Cfb8, 24, 16},
    CipherAlgorithm{"aes-192-cfb1", "aes-192", "AES-192-CFB1", CipherMode::Cfb1, 24, 16},
    CipherAlgorithm{"aes-192-ofb", "aes-192", "AES-192-OFB", CipherMode::Ofb, 24, 16},
    CipherAlgorithm{"aes-192-gcm", "aes-192", "AES-192-GCM", CipherMode::Gcm, 24, 16},
    CipherAlgorithm{"aes-192-ccm", "aes-192", "AES-192-CCM", CipherMode::Ccm, 24, 16},
    CipherAlgorithm{"aes-256-ecb", "aes-256", "AES-256-ECB", CipherMode::Ecb, 32, 16},
    CipherAlgorithm{"aes-256-cbc", "aes-256", "AES-256-CBC", CipherMode::Cbc, 32, 16},
    CipherAlgorithm{"aes-256-ctr", "aes-256", "AES-256-CTR", CipherMode::Ctr, 32, 16},
    CipherAlgorithm{"aes-256-cfb", "aes-256", "AES-256-CFB", CipherMode::Cfb, 32, 16},
    CipherAlgorithm{"aes-256-cfb8", "aes-256", "AES-256-CFB8", CipherMode::Cfb8, 32, 16},
    CipherAlgorithm{"aes-256-cfb1", "aes-256", "AES-256-CFB1", CipherMode::Cfb1, 32, 16},
    CipherAlgorithm{"aes-256-ofb", "aes-256", "AES-256-OFB", CipherMode::Ofb, 32, 16},
    CipherAlgorithm{"aes-256-gcm", "aes-256", "AES-256-GCM", CipherMode::Gcm, 32, 16},
    CipherAlgorithm{"aes-256-ccm", "aes-256", "AES-256-CCM", CipherMode::Ccm, 32, 16},
    CipherAlgorithm{"sm4-ecb", "sm4", "SM4-ECB", CipherMode::Ecb, 16, 16},
    CipherAlgorithm{"sm4-cbc", "sm4", "SM4-CBC", CipherMode::Cbc, 16, 16},
    CipherAlgorithm{"sm4-ctr", "sm4", "SM4-CTR", CipherMode::Ctr, 16, 16},
    CipherAlgorithm{"sm4-cfb", "sm4", "SM4-CFB", CipherMode::Cfb, 16, 16},
    CipherAlgorithm{"sm4-ofb", "sm4", "SM4-OFB", CipherMode::Ofb, 16, 16},
    // OpenSSL 3.0 has no SM4-GCM nor SM4-CCM (RFC 8998's): libgcrypt runs them.
    CipherAlgorithm{"sm4-gcm", "sm4", "SM4-GCM", CipherMode::Gcm, 16, 16, false, true},
    CipherAlgorithm{"sm4-ccm", "sm4", "SM4-CCM", CipherMode::Ccm, 16, 16, false, true},
    CipherAlgorithm{"des-ede3-ecb", "des-ede3", "DES-EDE3-ECB", CipherMode::Ecb, 24, 8},
    CipherAlgorithm{"des-ede3-cbc", "des-ede3", "DES-EDE3-CBC", CipherMode::Cbc, 24, 8},
    CipherAlgorithm{"des-ede3-cfb", "des-ede3", "DES-EDE3-CFB", CipherMode::Cfb, 24, 8},
    CipherAlgorithm{"des-ede3-ofb", "des-ede3", "DES-EDE3-OFB", CipherMode::Ofb, 24, 8},
    CipherAlgorithm{"des-ede-ecb", "des-ede", "DES-EDE-ECB", CipherMode::Ecb, 16, 8},
    CipherAlgorithm{"des-ede-cbc", "des-ede", "DES-EDE-CBC", CipherMode::Cbc, 16, 8},
    CipherAlgorithm{"des-ede-cfb", "des-ede", "DES-EDE-CFB", CipherMode::Cfb, 16, 8},
    CipherAlgorithm{"des-ede-ofb", "des-ede", "DES-EDE-OFB", CipherMode::Ofb, 16, 8},
    CipherAlgorithm{"des-ecb", "des", "DES-ECB", CipherMode::Ecb, 8, 8, true},
    CipherAlgorithm{"des-cbc", "des", "DES-CBC", CipherMode::Cbc, 8, 8, true},
    CipherAlgorithm{"des-cfb", "des", "DES-CFB", CipherMode::Cfb, 8, 8, true},
    CipherAlgorithm{"des-ofb", "des", "DES-OFB", CipherMode::Ofb, 8, 8, true},
    // RFC 8439's AEAD: a stream cipher, a 12-byte nonce and a 16-byte tag.
    CipherAlgorithm{"chacha20-poly1305", "chacha20", "ChaCha20-Poly1305", CipherMode::ChaCha20Poly1305, 32, 1},
};

}  // namespace

size_t CipherAlgorithm::ivBytes() const {
    switch (mode) {
        case CipherMode::Ecb:
            return 0;
        case CipherMode::Gcm:
        case CipherMode::Ccm:
        case CipherMode::ChaCha20Poly1305:
            // For GCM and CCM this is a default, since the constructor accepts a range there; for
            // ChaCha20-Poly1305 it is the length the constructor checks against.
            return 12;
        default:
            return blockBytes;
    }
}

std::span<const CipherAlgorithm> AllCiphers() { return kCiphers; }

std::span<const CipherAlias> CipherAliases() {
    // The short names `openssl enc` takes: CBC where the mode is left out,
    // except des-ede3 and des-ede, which are ECB.
    static constexpr CipherAlias kAliases[] = {
        {"aes128", "aes-128-cbc"}, {"aes192", "aes-192-cbc"},   {"aes256", "aes-256-cbc"},
        {"des3", "des-ede3-cbc"},  {"des-ede3", "des-ede3-ecb"}, {"des-ede", "des-ede-ecb"},
        {"des", "des-cbc"},        {"sm4", "sm4-cbc"},
    };
    // The array is static, so the span stays valid after the call.
    return kAliases;
}

// Lowercases the name, swaps an alias for its full name, then searches the table: "AES256" becomes
// "aes256", then "aes-256-cbc". The pointer leads into the static table, so callers may keep it
// and must not free it.
const CipherAlgorithm* FindCipher(std::string_view name) {
    std::string folded = AsciiLowercase(name);
    // The loop runs on after a match, so an alias must not lead to a name that is itself a later
    // alias, or it would be replaced twice.
    for (const CipherAlias& alias : CipherAliases())
        if (alias.alias == folded) folded = alias.name;
    const auto found = std::find_if(kCiphers.begin(), kCiphers.end(),
                                    [&](const CipherAlgorithm& algorithm) { return algorithm.name == folded; });
    return found == kCiphers.end() ? nullptr : &*found;
}

// Keeps a reference to the algorithm, not a copy, so the entry must outlive this object, as those
// of the static table do. The backend is made last, once all the lengths have been checked.
StandardCipher::StandardCipher(const CipherAlgorithm& algorithm, CipherDirection direction,
                               std::string_view key, std::string_view iv, std::string_view aad,
                               size_t tagBytes)
    : algorithm_(algorithm) {
    CheckMaterialLength("key", key.size(), algorithm.keyBytes, algorithm.algorithm);
    if (algorithm.mode == CipherMode::Gcm) {
        if (iv.empty() || iv.size() > kMaxGcmIvBytes)
            ThrowError("iv is " + std::to_string(iv.size()) + " bytes; " + std::string(algorithm.name) +
                       " needs 1 to 64 (12 is usual)");
    } else if (algorithm.mode == CipherMode::Ccm) {
        if (iv.size() < kShortestCcmIvBytes || iv.size() > kLongestCcmIvBytes)
            ThrowError("iv is " + std::to_string(iv.size()) + " bytes; " + std::string(algorithm.name) +
                       " needs 7 to 13 (12 is usual)");
    } else if (algorithm.mode == CipherMode::Ecb) {
        if (!iv.empty())
            ThrowError(std::string(algorithm.name) + " takes no iv");
    } else {
        // CBC, CTR, the CFB modes, OFB and ChaCha20-Poly1305 get here and need the exact length:
        // 16 bytes for AES-CBC, 8 for DES-CBC.
        CheckMaterialLength("iv", iv.size(), algorithm.ivBytes(), algorithm.name);
    }
    if (!aad.empty() && !algorithm.authenticated())
        ThrowError("additional data is for gcm, ccm and chacha20-poly1305 only, not " +
                   std::string(algorithm.name));
    // Comes before the range check, so a 12-byte tag for ChaCha20-Poly1305 is refused as a length
    // it cannot take. Ciphers without a tag pass with the default of 16.
    if (tagBytes != kFullTagBytes && !algorithm.takesTagLength())
        ThrowError("a tag length is for gcm and ccm only, not " + std::string(algorithm.name));
    if (tagBytes < kShortestTagBytes || tagBytes > kFullTagBytes)
        ThrowError("the tag is " + std::to_string(8 * tagBytes) + " bits; " + std::string(algorithm.name) +
                   " takes 32 to 128");
    // The range is already settled here, so this catches odd lengths within it: 13 bytes (104
    // bits) passes for GCM but not for CCM.
    if (algorithm.mode == CipherMode::Ccm && tagBytes % 2 != 0)
        ThrowError("the tag is " + std::to_string(8 * tagBytes) + " bits; ccm takes 32 to 128 in steps of 16");

    const CipherSetup setup{algorithm, direction, key, iv, aad, tagBytes};
    backend_ = algorithm.libgcrypt ? MakeLibgcryptBackend(setup) : MakeLibcryptoBackend(setup);
}

// Grows out for the most a piece can yield, then cuts it back to what was written. A CBC run
// holding 15 bytes and given 17 writes 32, within the 17 + 16 reserved; a piece that yields
// nothing leaves out at its old size. The input must not point into out, as growing may move its
// storage.
void StandardCipher::update(std::string_view in, std::string& out) {
    const size_t start = out.size();
    out.resize(start + in.size() + algorithm_.blockBytes);
    out.resize(static_cast<size_t>(update(in, out.data() + start) - out.data()));
}

char* StandardCipher::update(std::string_view in, char* out) { return backend_->update(in, out); }

void StandardCipher::finish(std::string& out, std::string_view tag) { backend_->finish(out, tag); }

// A failed check does not tell which input was wrong, so the message names the possible causes
// together.
void ThrowTagMismatch() {
    ThrowError(
        "the authentication tag does not match: wrong key, iv or additional data, or "
        "the ciphertext was changed");
}

// Applies two limits: what the nonce leaves room to count, and kMostCcmMessageBytes. ivBytes must
// not exceed 15, or the subtraction wraps around; the constructor's 7 to 13 keeps to that.
void CheckCcmLength(const CipherAlgorithm& algorithm, size_t ivBytes, size_t size) {
    const size_t lengthBytes = 15 - ivBytes;
    // The width is tested first because shifting a size_t by its full width is undefined, which a
    // 7-byte nonce would do with 64-bit sizes (8 * 8). A 12-byte nonce leaves 3 bytes, so 16777215
    // bytes fit and 16777216 do not.
    const bool fitsLength = lengthBytes >= sizeof(size_t) || size < (size_t{1} << (8 * lengthBytes));
    if (fitsLength && size <= kMostCcmMessageBytes) return;
    // The nonce limit is reported first, since a shorter iv can lift it. The shift in the message
    // is defined here: fitsLength is false only when lengthBytes is below sizeof(size_t).
    if (!fitsLength)
        ThrowError(std::string(algorithm.name) + " with a " + std::to_string(ivBytes) + "-byte iv takes at most " +
                   std::to_string((size_t{1} << (8 * lengthBytes)) - 1) + " bytes; a shorter iv takes more");
    ThrowError(std::string(algorithm.name) + " takes the message whole, at most " +
               std::to_string(kMostCcmMessageBytes >> 20) + " MiB; gcm streams any length");
}

}  // namespace marvessa
