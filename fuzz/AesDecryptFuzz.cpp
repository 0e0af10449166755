// AesDecryptHexToText with every parameter fuzzed. Input: one byte choosing
// the key size, one byte of key length, the key, then the hex text; bytes
// from 0x80 up stand for CJK characters so non-ASCII units reach both texts.
#include "ciphers/AesText.h"
#include "common/Errors.h"
#include "common/Hex.h"

#include "fuzz/EncodingFuzzInput.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace marvessa;
using fuzzing::Require;

std::u16string Widen(std::string_view bytes) {
    std::u16string text;
    for (unsigned char byte : bytes)
        text.push_back(byte < 0x80 ? char16_t{byte} : static_cast<char16_t>(0x4E00 + byte));
    return text;
}

bool AllPiecesAreHex(std::u16string_view hex) {
    for (char16_t unit : hex)
        if (HexDigitValueOrNone(unit) < 0) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const unsigned options = static_cast<unsigned char>(input[0]);
    const size_t keyLength =
        std::min<size_t>(static_cast<unsigned char>(input[1]) % 40, input.size() - 2);
    const std::u16string key = Widen(input.substr(2, keyLength));
    const std::u16string hex = Widen(input.substr(2 + keyLength));

    const auto keySize = static_cast<AesKeySize>((options & 3) % 3);
    const bool hexReads = AllPiecesAreHex(hex);
    const size_t byteCount = (hex.size() + 1) / 2;
    try {
        const std::u16string text = AesDecryptHexToText(hex, key, keySize);
        Require(hexReads && byteCount % 16 == 0);
        Require(byteCount > 0 || text.empty());
    } catch (const ConversionError& error) {
        Require(!hexReads);
        Require(error.message().starts_with(u"'0x"));
    } catch (const AesError& error) {
        Require(hexReads && byteCount % 16 != 0);
        Require(error.message() == u"Invalid buffer size for decryption");
    }
    return 0;
}
