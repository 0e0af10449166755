/*
 * Signs or verifies one message with an SM2 or RSA key through OpenSSL's digest-sign interface.
 * The constructor settles hash, padding and user ID and starts the context for one purpose; the
 * message then goes in through feed, in as many pieces as the caller likes, and sign or verify
 * finishes it. The shared state is that one context, so the finishing call has to match the
 * purpose given at the start.
 */
#include "publickey/MessageSignature.h"

#include "common/Errors.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/rsa.h>

namespace marvessa {

MessageSignature::MessageSignature(const LoadedKey& key, const SignatureOptions& options, Purpose purpose)
    : algorithm_(key.algorithm),
      signatureBytes_(static_cast<size_t>(EVP_PKEY_get_size(key.key.get()))),
      keyBits_(EVP_PKEY_get_bits(key.key.get())),
      format_(options.format),
      context_(EVP_MD_CTX_new()) {
    if (!context_) libcrypto::ThrowLibraryError("out of memory");
    const bool sm2 = key.algorithm == KeyAlgorithm::Sm2;
    // The library's hash is fixed to SM3 for SM2, so another choice is refused openly here and not
    // silently replaced.
    if (sm2 && options.digest && options.digest->name != "sm3")
        ThrowError("SM2 signs with SM3 only; give no --hash or --hash sm3");
    if (!sm2 && options.format == SignatureFormat::Raw)
        ThrowError("--signature-format raw is SM2's r‖s; an RSA signature has one form");
    // Without a chosen hash RSA uses SHA-256. A digest with no library name leaves this null and
    // is refused on the next line.
    const char* digest = sm2 ? "SM3" : options.digest ? options.digest->libraryName : "SHA256";
    if (!digest) ThrowError("crc32 is no hash for a signature");
    // This pointer is filled by the init and belongs to context_, so it must not be freed here.
    EVP_PKEY_CTX* keyContext = nullptr;
    const int started =
        purpose == Purpose::Sign
            ? EVP_DigestSignInit_ex(context_.get(), &keyContext, digest, nullptr, nullptr, key.key.get(), nullptr)
            : EVP_DigestVerifyInit_ex(context_.get(), &keyContext, digest, nullptr, nullptr, key.key.get(), nullptr);
    if (started != 1) {
        ERR_clear_error();
        ThrowError(std::string(KeyAlgorithmName(key.algorithm)) + " signatures with " +
                   std::string(options.digest ? options.digest->name : "this hash") + " are not available");
    }
    if (sm2) {
        // Z is hashed at the first update, so the ID is set after the init
        // (OpenSSL 3.0 refuses it among the init's own parameters).
        std::string userId = options.userId;
        const OSSL_PARAM params[] = {
            OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_DIST_ID, userId.data(), userId.size()), OSSL_PARAM_END};
        libcrypto::Check(EVP_PKEY_CTX_set_params(keyContext, params), "the SM2 user ID could not be set");
    }
    if (!sm2 && options.padding == RsaSignaturePadding::Pss) {
        // The padding has to be set first, because OpenSSL accepts a PSS salt length only once the
        // padding is PSS. The salt is as long as the hash, 32 bytes with SHA-256; other RSA
        // signatures keep the default PKCS#1 v1.5 padding.
        libcrypto::Check(EVP_PKEY_CTX_set_rsa_padding(keyContext, RSA_PKCS1_PSS_PADDING), "PSS could not be set");
        libcrypto::Check(EVP_PKEY_CTX_set_rsa_pss_saltlen(keyContext, RSA_PSS_SALTLEN_DIGEST),
                         "PSS's salt length could not be set");
    }
}

void MessageSignature::feed(std::string_view bytes) {
    if (EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) != 1)
        libcrypto::ThrowLibraryError("the message could not be hashed");
}

std::string MessageSignature::sign() {
    size_t size = 0;
    // With no buffer this call only reports the largest possible size. An SM2 signature in DER can
    // be shorter, since r and s take 33 bytes with their top bit set but 32 or fewer without it,
    // so the string is cut to the real size afterwards.
    if (EVP_DigestSignFinal(context_.get(), nullptr, &size) != 1) libcrypto::ThrowLibraryError("signing failed");
    std::string signature(size, '\0');
    if (EVP_DigestSignFinal(context_.get(), libcrypto::Bytes(signature.data()), &size) != 1) {
        ERR_clear_error();
        ThrowError(std::string(KeyAlgorithmName(algorithm_)) + " signing failed (the key is too small for this hash "
                   "and padding, or invalid)");
    }
    signature.resize(size);
    if (algorithm_ == KeyAlgorithm::Sm2 && format_ == SignatureFormat::Raw) return Sm2SignatureToRaw(signature);
    return signature;
}

// An empty result means that the signature matches; otherwise the text says why not. Input that
// cannot be a signature of this key at all throws instead.
std::string MessageSignature::verify(std::string_view signature) {
    std::string der;
    if (algorithm_ == KeyAlgorithm::Sm2) {
        std::string problem;
        std::optional<std::string> read = Sm2SignatureToDer(signature, problem);
        if (!read) ThrowError("not an SM2 signature: " + problem);
        der = std::move(*read);
        // signature now views der, which is declared outside this block so that it still exists at
        // the final call.
        signature = der;
    } else if (signature.size() != signatureBytes_) {
        ThrowError("the signature is " + std::to_string(signature.size()) + " bytes; an RSA-" +
                   std::to_string(keyBits_) + " signature is " + std::to_string(signatureBytes_));
    }
    const int result = EVP_DigestVerifyFinal(context_.get(), libcrypto::Bytes(signature), signature.size());
    ERR_clear_error();
    // OpenSSL answers 0 for a mismatch and may answer a negative number for other failures, so
    // only 1 counts as a match.
    if (result == 1) return {};
    return algorithm_ == KeyAlgorithm::Sm2
               ? "the signature does not match: a changed message, another key, or another user ID"
               : "the signature does not match: a changed message, another key, hash or padding";
}

}  // namespace marvessa
