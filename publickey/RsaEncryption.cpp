/*
 * Encrypts and decrypts byte strings with RSA, one modulus-sized block at a time, under a chosen
 * padding. Encryption cuts the plaintext by the most one block can take, and decryption cuts the
 * ciphertext by the modulus, so joined blocks need no separators or lengths between them. Both
 * directions set up one OpenSSL context through the same helper and reuse it for each block of the
 * call. Sizes are checked before that context is made, and errors leave as exceptions without
 * partial output.
 */
#include "publickey/RsaEncryption.h"

#include "common/Errors.h"
#include "publickey/KeyReading.h"

#include <openssl/err.h>
#include <openssl/rsa.h>

namespace marvessa {
namespace {

std::string PaddingName(RsaEncryptionPadding padding) {
    switch (padding) {
        case RsaEncryptionPadding::Pkcs1: return "PKCS#1 v1.5";
        case RsaEncryptionPadding::Oaep: return "OAEP (SHA-1)";
        case RsaEncryptionPadding::OaepSha256: return "OAEP (SHA-256)";
    }
    return {};
}

// A context set up for one direction and padding.
libcrypto::KeyContextHandle Context(const EVP_PKEY* key, RsaEncryptionPadding padding, bool encrypting) {
    libcrypto::KeyContextHandle context(EVP_PKEY_CTX_new_from_pkey(nullptr, const_cast<EVP_PKEY*>(key), nullptr));
    // The direction has to be initialised before the padding is set, as OpenSSL refuses RSA
    // padding controls on a context that has no operation yet.
    if (!context || (encrypting ? EVP_PKEY_encrypt_init(context.get()) : EVP_PKEY_decrypt_init(context.get())) != 1)
        libcrypto::ThrowLibraryError("RSA encryption could not start");
    const bool oaep = padding != RsaEncryptionPadding::Pkcs1;
    libcrypto::Check(EVP_PKEY_CTX_set_rsa_padding(context.get(), oaep ? RSA_PKCS1_OAEP_PADDING : RSA_PKCS1_PADDING),
                     "the RSA padding could not be set");
    // OAEP with SHA-1 needs no step here, since that is OpenSSL's default hash for it. For SHA-256
    // the hash of OAEP and that of MGF1 are two separate settings, and a ciphertext decrypts only
    // where both match those it was made with.
    if (padding == RsaEncryptionPadding::OaepSha256) {
        const libcrypto::DigestHandle sha256 = libcrypto::FetchDigest("SHA256");
        libcrypto::Check(EVP_PKEY_CTX_set_rsa_oaep_md(context.get(), sha256.get()), "OAEP's hash could not be set");
        libcrypto::Check(EVP_PKEY_CTX_set_rsa_mgf1_md(context.get(), sha256.get()), "MGF1's hash could not be set");
    }
    return context;
}

}  // namespace

std::optional<RsaEncryptionPadding> RsaEncryptionPaddingByName(std::string_view name) {
    if (name == "pkcs1") return RsaEncryptionPadding::Pkcs1;
    if (name == "oaep" || name == "oaep-sha1") return RsaEncryptionPadding::Oaep;
    if (name == "oaep-sha256") return RsaEncryptionPadding::OaepSha256;
    return std::nullopt;
}

// With a 2048-bit key a block is 256 bytes, which leaves 245 for PKCS#1 v1.5, 214 for OAEP with
// SHA-1 and 190 with SHA-256; OAEP spends two hash lengths and two bytes. The comparison keeps the
// unsigned subtraction from wrapping: a 512-bit key has 64 bytes, fewer than the 66 of OAEP with
// SHA-256, and gives 0.
size_t RsaLargestPlaintext(const EVP_PKEY* key, RsaEncryptionPadding padding) {
    const size_t block = RsaModulusBytes(key);
    const size_t overhead = padding == RsaEncryptionPadding::Pkcs1 ? 11
                            : padding == RsaEncryptionPadding::Oaep ? 2 * 20 + 2
                                                                    : 2 * 32 + 2;
    return block > overhead ? block - overhead : 0;
}

std::string RsaEncrypt(const EVP_PKEY* key, std::string_view plaintext, RsaEncryptionPadding padding,
                       bool segmented) {
    const size_t largest = RsaLargestPlaintext(key, padding);
    // Also guards the loop below: pieces of 0 bytes would never move it forward.
    if (largest == 0) ThrowError("the RSA key is too small for " + PaddingName(padding));
    if (!segmented && plaintext.size() > largest)
        ThrowError("the plaintext is " + std::to_string(plaintext.size()) + " bytes; one RSA-" +
                   std::to_string(EVP_PKEY_get_bits(key)) + " block with " + PaddingName(padding) + " takes " +
                   std::to_string(largest) + " (--segment encrypts it in pieces)");
    const libcrypto::KeyContextHandle context = Context(key, padding, true);
    const size_t block = RsaModulusBytes(key);
    std::string ciphertext;
    size_t at = 0;
    // The test comes last so that an empty plaintext still gives one block. With segments, 300
    // bytes under RSA-2048 and PKCS#1 v1.5 become pieces of 245 and 55 bytes and a ciphertext of
    // 512.
    do {
        const std::string_view piece = plaintext.substr(at, largest);
        const size_t start = ciphertext.size();
        // Grown before the pointer is taken, since resizing may move the string's storage.
        ciphertext.resize(start + block);
        size_t size = block;
        if (EVP_PKEY_encrypt(context.get(), libcrypto::Bytes(ciphertext.data() + start), &size,
                             libcrypto::Bytes(piece), piece.size()) != 1)
            libcrypto::ThrowLibraryError("RSA encryption failed");
        ciphertext.resize(start + size);
        at += piece.size();
    } while (at < plaintext.size());
    return ciphertext;
}

std::string RsaDecrypt(const EVP_PKEY* key, std::string_view ciphertext, RsaEncryptionPadding padding,
                       bool segmented) {
    const size_t block = RsaModulusBytes(key);
    const std::string bits = std::to_string(EVP_PKEY_get_bits(key));
    // Empty input needs its own test, because 0 is a multiple of any block size and would
    // otherwise decrypt to an empty plaintext. Without segments, 512 bytes under RSA-2048 are
    // refused with a hint at the option, while 300 bytes are refused either way.
    if (ciphertext.empty() || ciphertext.size() % block != 0 || (!segmented && ciphertext.size() != block))
        ThrowError("the ciphertext is " + std::to_string(ciphertext.size()) + " bytes; RSA-" + bits + " blocks are " +
                   std::to_string(block) +
                   (segmented || ciphertext.size() % block != 0 || ciphertext.empty()
                        ? " bytes each"
                        : " bytes (--segment decrypts several joined blocks)"));
    const libcrypto::KeyContextHandle context = Context(key, padding, false);
    std::string plaintext;
    std::string piece(block, '\0');
    for (size_t at = 0; at < ciphertext.size(); at += block) {
        // Reset for each block: the call reads it as the room in piece and overwrites it with the
        // plaintext's length.
        size_t size = piece.size();
        if (EVP_PKEY_decrypt(context.get(), libcrypto::Bytes(piece.data()), &size,
                             libcrypto::Bytes(ciphertext.substr(at, block)), block) != 1) {
            // OpenSSL keeps errors in a queue per thread; left there, this one could be reported
            // with a later, unrelated failure.
            ERR_clear_error();
            ThrowError("block " + std::to_string(at / block + 1) + " of the ciphertext does not decrypt with " +
                       PaddingName(padding) + " under this private key (a wrong key or padding, or a changed ciphertext)");
        }
        // Only the first size bytes belong to this block; the rest of piece may be left over from
        // the block before.
        plaintext.append(piece, 0, size);
    }
    return plaintext;
}

}  // namespace marvessa
