#pragma once

#include "common/LibCrypto.h"

#include <string>
#include <string_view>

namespace marvessa {

// SM2 keys as SM libraries write them: the private key as its 32 bytes, the
// public key as the point 04‖x‖y (65 bytes) or compressed 02/03‖x (33).

inline constexpr size_t kSm2FieldBytes = 32;

// OperationError naming `what` ("the private key") when the bytes are no
// key of the curve; a private key's public key is derived.
libcrypto::KeyHandle Sm2PrivateKey(std::string_view privateBytes, std::string_view what);
libcrypto::KeyHandle Sm2PublicKey(std::string_view point, std::string_view what);
// A private key whose file holds its public point too, as PKCS#8 and SEC1
// keys do: the point is taken as written (checked to be on the curve).
libcrypto::KeyHandle Sm2KeyPair(std::string_view privateBytes, std::string_view point, std::string_view what);

// An EC key on the SM2 curve as a key of type SM2, which the SM2 signature
// and encryption need; other keys as they are.
libcrypto::KeyHandle AsSm2Key(libcrypto::KeyHandle key);
bool IsSm2Curve(const EVP_PKEY* key);

std::string Sm2PrivateBytes(const EVP_PKEY* key);
std::string Sm2PublicPoint(const EVP_PKEY* key);  // 04‖x‖y

}  // namespace marvessa
