// DesDecryptFromHex on arbitrary hex text and key, and ReadInteger on
// arbitrary text. Input: one byte of key length, the key, then the hex text.
#include "ciphers/DesText.h"
#include "common/Errors.h"
#include "common/Hex.h"
#include "common/IntegerReading.h"

#include "fuzz/EncodingFuzzInput.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace marvessa;
using fuzzing::Require;

std::u16string Widen(std::string_view bytes) {
    std::u16string text;
    for (unsigned char byte : bytes) text.push_back(byte);
    return text;
}

// The pieces as the integer reader sees them with a "$" prefix, or nothing
// when one does not read; an independent view of which hex texts are valid.
bool PiecesReadAsIntegers(std::string_view hex, std::string& bytes) {
    for (size_t i = 0; i < hex.size(); i += 2) {
        try {
            const int32_t value = ReadInteger(u"$" + Widen(hex.substr(i, 2)));
            Require(value >= 0 && value <= 255);
            bytes.push_back(static_cast<char>(value));
        } catch (const ConversionError&) {
            return false;
        }
    }
    return true;
}

void CheckReadInteger(std::string_view data) {
    const std::u16string text = Widen(data);
    try {
        ReadInteger(text);
    } catch (const ConversionError& error) {
        Require(error.message() == NotAnIntegerMessage(text));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckReadInteger(input);
    if (input.empty()) return 0;
    const size_t keyLength =
        std::min<size_t>(static_cast<unsigned char>(input[0]) % 24, input.size() - 1);
    const std::string_view key = input.substr(1, keyLength);
    const std::string_view hex = input.substr(1 + keyLength);

    const std::string plain = DesDecryptFromHex(hex, key);
    Require(plain.find('\0') == std::string::npos);

    std::string cipher;
    if (!PiecesReadAsIntegers(hex, cipher) || cipher.empty()) {
        Require(plain.empty());
        return 0;
    }
    // Whole blocks of the result encrypt back to the (zero-filled) blocks they
    // came from.
    cipher.resize((cipher.size() + 7) / 8 * 8, '\0');
    Require(plain.size() <= cipher.size());
    const size_t wholeBlocks = plain.size() / 8;
    if (wholeBlocks > 0) {
        const std::string again = DesEncryptToHex(plain.substr(0, wholeBlocks * 8), key);
        Require(again == BytesToHex(std::string_view(cipher).substr(0, wholeBlocks * 8)));
    }
    return 0;
}
