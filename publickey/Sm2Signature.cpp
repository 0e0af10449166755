/*
 * Converts SM2 signatures between DER and raw r‖s. Both directions parse DER with ReadDer, which
 * gives r and s at fixed width or says what failed. Going to raw joins the two and throws on
 * failure; going to DER falls back to splitting 64 raw bytes in half.
 */
#include "publickey/Sm2Signature.h"

#include "publickey/Der.h"
#include "publickey/Sm2Key.h"

#include <stdexcept>

namespace marvessa {
namespace {

struct Numbers {
    std::string r, s;  // 32 bytes each
};

std::optional<Numbers> ReadDer(std::string_view der, std::string& problem) {
    der::Reader outer(der);
    std::string_view sequence, r, s;
    if (!outer.read(der::kSequence, sequence, "the DER signature")) {
        problem = outer.problem();
        return std::nullopt;
    }
    if (!outer.atEnd()) {
        problem = "the DER signature has bytes after its SEQUENCE";
        return std::nullopt;
    }
    der::Reader inner(sequence);
    if (!inner.readUnsigned(r, "r") || !inner.readUnsigned(s, "s")) {
        problem = inner.problem();
        return std::nullopt;
    }
    Numbers numbers;
    // Raw form stores no lengths, so each number must fill exactly 32 bytes for a split at byte 32
    // to find s.
    if (!inner.atEnd()) problem = "the DER signature has more than r and s";
    else if (!der::FixedWidth(r, kSm2FieldBytes, numbers.r) || !der::FixedWidth(s, kSm2FieldBytes, numbers.s))
        problem = "r or s is longer than 32 bytes";
    else return numbers;
    return std::nullopt;
}

}  // namespace

std::string Sm2SignatureToRaw(std::string_view der) {
    std::string problem;
    const std::optional<Numbers> numbers = ReadDer(der, problem);
    if (!numbers) throw std::logic_error("OpenSSL wrote an SM2 signature this reader does not take: " + problem);
    return numbers->r + numbers->s;
}

std::optional<std::string> Sm2SignatureToDer(std::string_view signature, std::string& problem) {
    std::string derProblem;
    // DER goes first because size cannot tell the forms apart: r and s of 29 bytes each make 2 +
    // 31 + 31 = 64 bytes of DER, the raw size. The result is encoded anew from the numbers.
    if (const std::optional<Numbers> numbers = ReadDer(signature, derProblem))
        return der::Element(der::kSequence, der::UnsignedInteger(numbers->r) + der::UnsignedInteger(numbers->s));
    if (signature.size() == 2 * kSm2FieldBytes)
        return der::Element(der::kSequence, der::UnsignedInteger(signature.substr(0, kSm2FieldBytes)) +
                                                der::UnsignedInteger(signature.substr(kSm2FieldBytes)));
    problem = "the signature is " + std::to_string(signature.size()) + " bytes, neither r‖s (64 bytes) nor DER (" +
              derProblem + ")";
    return std::nullopt;
}

}  // namespace marvessa
