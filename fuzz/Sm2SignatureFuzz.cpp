// SM2 signatures on arbitrary bytes: a signature that reads (as DER or r‖s)
// is one DER form whose r‖s reads back to it, and verification under a fixed
// key answers a verdict or an OperationError, whatever the bytes.
#include "common/Errors.h"
#include "publickey/KeyReading.h"
#include "publickey/MessageSignature.h"
#include "publickey/Sm2Signature.h"

#include "fuzz/EncodingFuzzInput.h"

#include <string_view>

using namespace marvessa;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const LoadedKey key =
        ReadKey("0409F9DF311E5421A150DD7D161E4BC5C672179FAD1833FC076BB08FF356F35020"
                "CCEA490CE26775A52DC6EA718CC1AA600AED05FBF35E084A6632F6072DA9AD13",
                KeyAlgorithm::Sm2, KeyRole::Public);
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string problem;
    if (const std::optional<std::string> der = Sm2SignatureToDer(bytes, problem)) {
        const std::string raw = Sm2SignatureToRaw(*der);
        Require(raw.size() == 64);
        std::string again;
        Require(Sm2SignatureToDer(raw, again) == der);
    } else {
        Require(!problem.empty());
    }
    try {
        MessageSignature verifier(key, {}, MessageSignature::Purpose::Verify);
        verifier.feed("message digest");
        verifier.verify(bytes);
    } catch (const OperationError&) {
    }
    return 0;
}
