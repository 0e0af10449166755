// The SM2 ciphertext layouts on arbitrary bytes. Each raw layout that reads
// is written back to the same bytes from its ASN.1 form, and decryption
// under a fixed key (the GM/T 0003.5 example's) answers a plaintext or an
// OperationError, whatever the bytes.
#include "common/Errors.h"
#include "publickey/KeyReading.h"
#include "publickey/Sm2Ciphertext.h"

#include "fuzz/EncodingFuzzInput.h"

#include <string_view>

using namespace marvessa;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const LoadedKey key =
        ReadKey("3945208F7B2144B13F36E38AC6D39F95889393692860B51A42FB81EF4DF7C5B8", KeyAlgorithm::Sm2, KeyRole::Private);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (const Sm2Order order : {Sm2Order::C1C3C2, Sm2Order::C1C2C3, Sm2Order::Asn1})
        for (const bool prefix : {true, false}) {
            const Sm2CiphertextFormat format{order, prefix};
            std::string problem;
            const std::optional<std::string> asn1 = Sm2CiphertextToAsn1(bytes, format, problem);
            Require(asn1.has_value() == problem.empty());
            if (!asn1) continue;
            const std::string back = Sm2CiphertextFromAsn1(*asn1, format);
            // ASN.1 comes back in DER's own form, which is the input when it was DER already.
            if (order != Sm2Order::Asn1) Require(back == bytes);
            else Require(Sm2CiphertextFromAsn1(back, format) == back);
        }
    try {
        Sm2Decrypt(key.key.get(), bytes, std::nullopt);
    } catch (const OperationError&) {
    }
    return 0;
}
