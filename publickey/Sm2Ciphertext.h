#pragma once

#include "common/LibCrypto.h"

#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// The layouts SM2 ciphertext travels in. C1 is the point kG (x‖y, 64 bytes,
// with or without the 04 that marks it uncompressed), C3 the SM3 check
// value (32 bytes), C2 the masked plaintext. C1C3C2 is GB/T 32918.4-2016's
// order, C1C2C3 the 2010 draft's, still used by older libraries and some
// KMS; ASN.1 is GM/T 0009's SEQUENCE { x, y INTEGER, C3, C2 OCTET STRING },
// the one OpenSSL writes.
enum class Sm2Order { C1C3C2, C1C2C3, Asn1 };

struct Sm2CiphertextFormat {
    Sm2Order order = Sm2Order::C1C3C2;
    bool prefix = true;  // the 04 before C1; the raw orders only
};

// "c1c3c2", "c1c2c3", "asn1"
std::optional<Sm2Order> Sm2OrderByName(std::string_view name);
// "c1c3c2 with 04", "c1c2c3 without 04", "asn1"
std::string Sm2FormatName(Sm2CiphertextFormat format);

// OpenSSL's ASN.1 ciphertext in another format, and back; the reading
// answers nullopt and says why in `problem` when the bytes do not have the
// layout.
std::string Sm2CiphertextFromAsn1(std::string_view asn1, Sm2CiphertextFormat format);
std::optional<std::string> Sm2CiphertextToAsn1(std::string_view ciphertext, Sm2CiphertextFormat format,
                                               std::string& problem);

std::string Sm2Encrypt(const EVP_PKEY* key, std::string_view plaintext, Sm2CiphertextFormat format);

struct Sm2Decryption {
    std::string plaintext;
    Sm2CiphertextFormat format;  // the one whose C3 check passed
};
// Tries every layout (only the given order, when one is given), with and
// without 04, and keeps the one whose C3 check passes.
Sm2Decryption Sm2Decrypt(const EVP_PKEY* key, std::string_view ciphertext, std::optional<Sm2Order> order);

}  // namespace marvessa
