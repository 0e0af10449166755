/*
 * Makes SM2 or RSA key pairs with OpenSSL and writes either half of one as text. Hex of an SM2 key
 * takes a short path of its own, from the raw bytes the SM2 helpers give; the other combinations
 * go through OpenSSL's encoder, whose DER is then turned into hex or Base64 unless PEM was asked
 * for. The caller owns the generated key and lends it to the writers, which keep nothing of it.
 */
#include "publickey/KeyGeneration.h"

#include "common/Errors.h"
#include "encodings/BinaryText.h"
#include "publickey/Sm2Key.h"

#include <openssl/core_names.h>
#include <openssl/encoder.h>
#include <openssl/rsa.h>

namespace marvessa {
namespace {

using EncoderHandle = std::unique_ptr<OSSL_ENCODER_CTX, libcrypto::Deleter<OSSL_ENCODER_CTX, OSSL_ENCODER_CTX_free>>;

std::string Ascii(std::u16string_view text) { return std::string(text.begin(), text.end()); }

std::string Encode(const EVP_PKEY* key, int selection, const char* outputType, const char* structure) {
    // A context can come back non-null and still have no encoder for this key and structure, so
    // the count is checked as well as the pointer.
    const EncoderHandle encoder(OSSL_ENCODER_CTX_new_for_pkey(key, selection, outputType, structure, nullptr));
    unsigned char* data = nullptr;
    size_t size = 0;
    if (!encoder || OSSL_ENCODER_CTX_get_num_encoders(encoder.get()) == 0 ||
        OSSL_ENCODER_to_data(encoder.get(), &data, &size) != 1)
        libcrypto::ThrowLibraryError("the key could not be written");
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // OpenSSL allocated this buffer and it may hold a private key, so it is wiped as it is freed,
    // after the copy into the string.
    OPENSSL_clear_free(data, size);
    return bytes;
}

std::string Written(const EVP_PKEY* key, bool isPrivate, KeyTextFormat format) {
    const int selection = isPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY;
    const char* structure = isPrivate ? "PrivateKeyInfo" : "SubjectPublicKeyInfo";
    if (format == KeyTextFormat::Pem) return Encode(key, selection, "PEM", structure);
    const std::string der = Encode(key, selection, "DER", structure);
    return Ascii(EncodeBinaryText(der, format == KeyTextFormat::Hex ? BinaryTextFormat::LowerHex
                                                                     : BinaryTextFormat::Base64));
}

}  // namespace

std::optional<KeyTextFormat> KeyTextFormatByName(std::string_view name) {
    if (name == "hex") return KeyTextFormat::Hex;
    if (name == "pem") return KeyTextFormat::Pem;
    if (name == "base64") return KeyTextFormat::Base64;
    return std::nullopt;
}

libcrypto::KeyHandle GenerateKey(KeyAlgorithm algorithm, int rsaBits) {
    libcrypto::Initialise();
    EVP_PKEY* key = nullptr;
    libcrypto::KeyContextHandle context(
        EVP_PKEY_CTX_new_from_name(nullptr, algorithm == KeyAlgorithm::Sm2 ? "SM2" : "RSA", nullptr));
    if (!context || EVP_PKEY_keygen_init(context.get()) != 1)
        libcrypto::ThrowLibraryError("key generation could not start");
    if (algorithm == KeyAlgorithm::Rsa) {
        // Both ends are allowed: 1024 passes, 1023 throws. The size has to be set between the init
        // and the generate call, and for SM2 rsaBits is ignored.
        if (rsaBits < 1024 || rsaBits > 16384) ThrowError("RSA keys here are 1024 to 16384 bits");
        libcrypto::Check(EVP_PKEY_CTX_set_rsa_keygen_bits(context.get(), rsaBits), "the RSA key size could not be set");
    }
    if (EVP_PKEY_generate(context.get(), &key) != 1) libcrypto::ThrowLibraryError("key generation failed");
    return libcrypto::KeyHandle(key);
}

std::string WritePrivateKey(const EVP_PKEY* key, KeyAlgorithm algorithm, KeyTextFormat format) {
    // This case has to be caught before Written, which would give the hex of the whole PKCS#8 DER
    // instead.
    if (algorithm == KeyAlgorithm::Sm2 && format == KeyTextFormat::Hex)
        return Ascii(EncodeBinaryText(Sm2PrivateBytes(key), BinaryTextFormat::LowerHex));
    return Written(key, true, format);
}

std::string WritePublicKey(const EVP_PKEY* key, KeyAlgorithm algorithm, KeyTextFormat format) {
    if (algorithm == KeyAlgorithm::Sm2 && format == KeyTextFormat::Hex)
        return Ascii(EncodeBinaryText(Sm2PublicPoint(key), BinaryTextFormat::LowerHex));
    return Written(key, false, format);
}

}  // namespace marvessa
