#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// The numbers of the usual key structures, read straight from their DER:
// PKCS#8 PrivateKeyInfo and SubjectPublicKeyInfo around PKCS#1 RSA keys or
// SEC1 EC keys on the SM2 curve, and those two bare. Reading them here costs
// a small part of what building the library's decoders does, which counts
// in a command that signs one message. Anything else (other algorithms,
// multi-prime RSA, explicit curve parameters) answers nullopt and is left
// to the library's decoders.

struct RsaNumbers {
    // Unsigned big-endian; the private ones empty for a public key.
    std::string n, e, d, p, q, dp, dq, qinv;
    bool isPrivate() const { return !d.empty(); }
};

struct Sm2Numbers {
    std::string privateKey;  // 32 bytes; empty for a public key
    std::string point;       // as written (04‖x‖y or 02/03‖x); may be empty in a private key
};

std::optional<RsaNumbers> ReadRsaStructure(std::string_view der);
std::optional<Sm2Numbers> ReadSm2Structure(std::string_view der);

}  // namespace marvessa
