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

constexpr Command kCipherCommands[] = {
    {"des-encrypt", "DES-ECB of the ANSI text under the folded key, as hex", kKey, u"58026",
     RunDesEncrypt},
    {"des-decrypt", "hex back to text with DES-ECB (empty on any failure)", kKey, u"58026",
     RunDesDecrypt},
};

}  // namespace

std::span<const Command> CipherCommands() {
    return kCipherCommands;
}

}  // namespace marvessa::cli
