#include "ciphers/AesTextOperations.h"
#include "ciphers/Unit_DESCrypt.h"
#include "cli/Commands.h"

namespace marvessa::cli {
namespace {

// The same calls Button3Click and Button4Click make on the DES tab.
std::u16string RunDesEncrypt(const Request& request) {
    return DesEncryptText(request.text, request.key);
}
std::u16string RunDesDecrypt(const Request& request) {
    return DesDecryptText(request.text, request.key);
}

AesKeySize KeySizeOf(const Request& request) {
    switch (request.keySize) {
        case 192:
            return AesKeySize::Key192;
        case 256:
            return AesKeySize::Key256;
        default:
            return AesKeySize::Key128;
    }
}

// The same calls Button27Click and Button28Click make on the AES tab, with the
// key size the tab fixes at 128 open to choice.
std::u16string RunAesEncrypt(const Request& request) {
    return AesEncryptTextToHex(request.text, request.key, KeySizeOf(request), true,
                               LineBreakStyle::Lf, false, LineBreakStyle::CrLf);
}
std::u16string RunAesDecrypt(const Request& request) {
    return AesDecryptHexToText(request.text, request.key, KeySizeOf(request), true,
                               LineBreakStyle::Lf, false, LineBreakStyle::CrLf);
}

constexpr Command kCipherCommands[] = {
    {"des-encrypt", "DES-ECB of the ANSI text under the folded key, as hex", kKey, u"58026",
     RunDesEncrypt},
    {"des-decrypt", "hex back to text with DES-ECB (empty on any failure)", kKey, u"58026",
     RunDesDecrypt},
    {"aes-encrypt", "AES-ECB of the ANSI text (LF line breaks) under the ASCII key, as hex",
     kKey | kKeySize, u"906718", RunAesEncrypt},
    {"aes-decrypt", "hex back to text with AES-ECB (zero fill kept as U+0000)", kKey | kKeySize,
     u"906718", RunAesDecrypt},
};

}  // namespace

std::span<const Command> CipherCommands() {
    return kCipherCommands;
}

}  // namespace marvessa::cli
