#pragma once

#include "common/LibCrypto.h"
#include "publickey/KeyReading.h"

#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// How keys are written out: SM2 in hex is the raw private number and the
// point 04‖x‖y, as SM libraries show them; RSA in hex is the hex of the DER.
// PEM is PKCS#8 and SubjectPublicKeyInfo, Base64 their DER on one line.
enum class KeyTextFormat { Hex, Pem, Base64 };
std::optional<KeyTextFormat> KeyTextFormatByName(std::string_view name);  // "hex", "pem", "base64"

inline constexpr int kDefaultRsaBits = 2048;

libcrypto::KeyHandle GenerateKey(KeyAlgorithm algorithm, int rsaBits = kDefaultRsaBits);

std::string WritePrivateKey(const EVP_PKEY* key, KeyAlgorithm algorithm, KeyTextFormat format);
std::string WritePublicKey(const EVP_PKEY* key, KeyAlgorithm algorithm, KeyTextFormat format);

}  // namespace marvessa
