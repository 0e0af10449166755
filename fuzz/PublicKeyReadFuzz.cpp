// ReadKey on arbitrary text: the first byte picks SM2 or RSA and the role,
// the rest is the key as given. Whatever the text, the answer is a key or an
// OperationError; a key that reads is written as PEM and reads back as the
// same key.
#include "common/Errors.h"
#include "publickey/KeyGeneration.h"
#include "publickey/KeyReading.h"

#include "fuzz/EncodingFuzzInput.h"

#include <openssl/evp.h>

#include <string_view>

using namespace marvessa;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const KeyAlgorithm algorithm = data[0] & 1 ? KeyAlgorithm::Rsa : KeyAlgorithm::Sm2;
    const KeyRole role = data[0] & 2 ? KeyRole::Private : KeyRole::Public;
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t first = text.find_first_not_of(" \t\r\n\f\v");
    if (first != std::string_view::npos && text[first] == '@') return 0;  // names a file
    try {
        const LoadedKey key = ReadKey(text, algorithm, role);
        Require(role == KeyRole::Public || key.isPrivate);
        const std::string pem = key.isPrivate ? WritePrivateKey(key.key.get(), algorithm, KeyTextFormat::Pem)
                                              : WritePublicKey(key.key.get(), algorithm, KeyTextFormat::Pem);
        const LoadedKey again = ReadKey(pem, algorithm, role);
        Require(again.isPrivate == key.isPrivate);
        Require(EVP_PKEY_eq(key.key.get(), again.key.get()) == 1);
    } catch (const OperationError&) {
    }
    return 0;
}
