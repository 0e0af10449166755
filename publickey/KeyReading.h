#pragma once

#include "common/LibCrypto.h"

#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

enum class KeyAlgorithm { Sm2, Rsa };
std::string_view KeyAlgorithmName(KeyAlgorithm algorithm);  // "SM2", "RSA"
std::optional<KeyAlgorithm> KeyAlgorithmByName(std::string_view name);  // "sm2", "rsa"

// Which key an operation needs. A private key where the public one is asked
// for stands for its public key; the reverse is an error.
enum class KeyRole { Private, Public };

struct LoadedKey {
    libcrypto::KeyHandle key;
    KeyAlgorithm algorithm;
    bool isPrivate = false;
    std::string form;  // how it was written: "PKCS#8 PEM", "hex 04‖x‖y"...
    // "SM2 private key, PKCS#8 PEM", as --verbose says it.
    std::string description() const;
};

// A key as users paste it: PEM of any of the usual labels, or the bare DER
// as Base64 (one line, as payment platforms hand keys out) or hex, in
// PKCS#8, PKCS#1 (RSA), SEC1 (EC) or SubjectPublicKeyInfo; for SM2 also the
// raw hex forms (32-byte private number, 04‖x‖y with or without the 04,
// 02/03‖x). "@PATH" reads the key from that file. Errors are OperationError
// naming the key ("the private key") and what was wrong with it, never any
// of its contents.
LoadedKey ReadKey(std::string_view text, KeyAlgorithm algorithm, KeyRole role);

// The bytes of one RSA block: the modulus's.
size_t RsaModulusBytes(const EVP_PKEY* key);

}  // namespace marvessa
