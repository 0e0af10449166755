// Standard decryption with every parameter fuzzed. Input: a byte choosing the
// cipher, one choosing padding, passphrase and key derivation, one giving the
// length of the key and one that of the IV and the tag (so wrong lengths are
// tried too),
// the key, the IV, then the ciphertext, fed in pieces whose sizes the
// ciphertext's own bytes choose. Decryption must either throw
// OperationError or give a plaintext that encrypts back to the ciphertext.
#include "ciphers/CipherStream.h"
#include "common/Errors.h"

#include "fuzz/EncodingFuzzInput.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace marvessa;
using fuzzing::Require;

// Takes up to `count` bytes off the front of the input.
std::string Take(std::string_view& input, size_t count) {
    const std::string_view taken = input.substr(0, count);
    input.remove_prefix(taken.size());
    return std::string(taken);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto ciphers = AllCiphers();
    const CipherAlgorithm& algorithm = ciphers[static_cast<unsigned char>(input[0]) % ciphers.size()];
    const unsigned choice = static_cast<unsigned char>(input[1]);
    const size_t keyLength = static_cast<unsigned char>(input[2]) % 40;
    const size_t ivLength = static_cast<unsigned char>(input[3]) % 40;
    // What the IV's byte leaves over: a tag of 4 to 16 bytes, odd ones too.
    const size_t tagBytes = 4 + static_cast<unsigned char>(input[3]) / 40 % 13;
    input.remove_prefix(4);

    CipherParameters parameters;
    parameters.cipher = &algorithm;
    parameters.padding = kAllPaddings[choice % std::size(kAllPaddings)];
    parameters.key = Take(input, keyLength);
    parameters.iv = Take(input, ivLength);
    if (algorithm.takesTagLength()) parameters.tagBytes = tagBytes;
    if (choice & 0x10) {
        parameters.passphrase = parameters.key;
        parameters.derivation.method = choice & 0x20 ? KeyDerivationMethod::Pbkdf2 : KeyDerivationMethod::BytesToKey;
        // Small counts: the fuzzer is after the format, not the iterations.
        parameters.derivation.iterations = 1 + (choice >> 6);
        parameters.saltInHeader = (choice & 0x08) == 0;
    }
    const std::string ciphertext(input);

    std::string plaintext;
    std::string lastBlock;
    try {
        DecryptStream stream(parameters);
        for (size_t at = 0; at < ciphertext.size();) {
            const size_t piece = 1 + static_cast<unsigned char>(ciphertext[at]) % 37;
            stream.feed(std::string_view(ciphertext).substr(at, piece), plaintext);
            at += piece;
        }
        stream.finish(plaintext);
    } catch (const OperationError&) {
        return 0;
    }
    // Round trip where the ciphertext is a function of the plaintext alone:
    // no passphrase (random salt), no random or ambiguous padding (X9.23 is
    // read with any filler, and written with zeros).
    const bool deterministic = !parameters.passphrase && (parameters.padding == Padding::Pkcs7 ||
                                                           parameters.padding == Padding::Iso7816 ||
                                                           parameters.padding == Padding::None);
    if (deterministic) Require(EncryptBytes(parameters, plaintext) == ciphertext);
    return 0;
}
