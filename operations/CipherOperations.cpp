/*
 * Defines the commands that turn text into DES-ECB or AES-ECB hex and back. Each entry carries a
 * default key and builds its transform from the key in the options, AES also from a key size. Both
 * decrypting entries hold their output until the whole input has succeeded, so a late failure
 * leaves no partial text behind.
 */
#include "ciphers/AesText.h"
#include "ciphers/DesText.h"
#include "operations/CommandOptions.h"
#include "operations/Operations.h"

namespace marvessa::operations {
namespace {

// The default branch serves 128 and any number other than 192 and 256. The --key-size option
// stores only those three values, so a size typed by the user is not silently replaced here.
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

const CommandOption* const kDesTextOptions[] = {&kKeyOption};
const CommandOption* const kAesTextOptions[] = {&kKeyOption, &kKeySizeOption};

const Operation kDesEncrypt{
    .name = "des-encrypt",
    .summary = "DES-ECB of the ANSI text under the folded key, as hex",
    .options = kDesTextOptions,
    .defaultKey = kDesTabDefaultKey,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        // The key is dereferenced without a test, here and in the three entries below, so
        // options.key must hold a value before make is called.
        return std::make_unique<DesEncryptTransform>(*options.key);
    }};

const Operation kDesDecrypt{
    .name = "des-decrypt",
    .summary = "hex back to text with DES-ECB (empty on any failure)",
    .options = kDesTextOptions,
    .defaultKey = kDesTabDefaultKey,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        return std::make_unique<DesDecryptTransform>(*options.key);
    }};

// The AES tab fixes LF line breaks on the text side and takes the key as it stands.
const Operation kAesEncrypt{
    .name = "aes-encrypt",
    .summary = "AES-ECB of the ANSI text (LF line breaks) under the ASCII key, as hex",
    .options = kAesTextOptions,
    .defaultKey = kAesTabDefaultKey,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        return std::make_unique<AesEncryptTransform>(*options.key, KeySizeOf(options));
    }};

const Operation kAesDecrypt{
    .name = "aes-decrypt",
    .summary = "hex back to text with AES-ECB (zero fill kept as U+0000)",
    .options = kAesTextOptions,
    .defaultKey = kAesTabDefaultKey,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        return std::make_unique<AesDecryptTransform>(*options.key, KeySizeOf(options));
    }};

}  // namespace marvessa::operations
