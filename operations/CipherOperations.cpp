#include "ciphers/AesText.h"
#include "ciphers/DesText.h"
#include "operations/Operations.h"

namespace marvessa::operations {
namespace {

AesKeySize KeySizeOf(const OperationOptions& options) {
    switch (options.aesKeyBits) {
        case 192:
            return AesKeySize::Key192;
        case 256:
            return AesKeySize::Key256;
        default:
            return AesKeySize::Key128;
    }
}

}  // namespace

const Operation kDesEncrypt{
    "des-encrypt",
    "DES-ECB of the ANSI text under the folded key, as hex",
    kKeyOption,
    u"58026",
    false,
    OutputTiming::Streamed,
    [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        return std::make_unique<DesEncryptTransform>(*options.key);
    }};

const Operation kDesDecrypt{
    "des-decrypt",
    "hex back to text with DES-ECB (empty on any failure)",
    kKeyOption,
    u"58026",
    false,
    OutputTiming::HeldUntilSuccess,
    [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        return std::make_unique<DesDecryptTransform>(*options.key);
    }};

// The AES tab fixes LF line breaks on the text side and takes the key as it stands.
const Operation kAesEncrypt{
    "aes-encrypt",
    "AES-ECB of the ANSI text (LF line breaks) under the ASCII key, as hex",
    kKeyOption | kKeySizeOption,
    u"906718",
    false,
    OutputTiming::Streamed,
    [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        return std::make_unique<AesEncryptTransform>(*options.key, KeySizeOf(options));
    }};

const Operation kAesDecrypt{
    "aes-decrypt",
    "hex back to text with AES-ECB (zero fill kept as U+0000)",
    kKeyOption | kKeySizeOption,
    u"906718",
    false,
    OutputTiming::HeldUntilSuccess,
    [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        return std::make_unique<AesDecryptTransform>(*options.key, KeySizeOf(options));
    }};

}  // namespace marvessa::operations
