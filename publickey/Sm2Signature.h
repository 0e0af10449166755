#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// SM2 signatures as DER SEQUENCE { r, s INTEGER } (OpenSSL, GM/T 0009) or as
// raw r‖s, 32 bytes each (most SM libraries, Java's SM2Signer in plain mode).
enum class SignatureFormat { Der, Raw };

std::string Sm2SignatureToRaw(std::string_view der);
// The signature in DER from either form; nullopt with `problem` saying what
// fails in each reading.
std::optional<std::string> Sm2SignatureToDer(std::string_view signature, std::string& problem);

}  // namespace marvessa
