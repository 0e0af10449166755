/*
 * Turns command options into cipher and digest transforms for the encrypt, decrypt, hash and hmac
 * operations, and enciphers files through CipherFileWith. ParametersOf checks the key, passphrase
 * and iv options in one place; encryption, decryption, the padding listing, the printed key and
 * CipherFileWith all start from its result, so a rule changed there reaches them all. The digest
 * operations share a hmac flag instead, which decides whether a key is demanded, on the text path
 * through EncodedDigest and on the file path through RunOnFiles. Option combinations refused here
 * end in ThrowError while the transform is being made or before a file is processed.
 */
#include "ciphers/StandardCipherText.h"
#include "common/Utf8.h"
#include "ciphers/PaddingListing.h"
#include "digests/DigestFiles.h"
#include "digests/StandardDigestText.h"
#include "common/ConvertedInputTransform.h"
#include "encodings/EncodingWriter.h"
#include "operations/CommandOptions.h"
#include "operations/FileCiphers.h"
#include "operations/Operations.h"

#include <system_error>

namespace marvessa::operations {
namespace {

std::string Utf8(std::u16string_view text) { return EncodeUtf8(text); }

// The separator is added only once names holds something, so a single cipher gives its bare name
// and an empty span gives an empty string.
std::string NamesOf(std::span<const CipherAlgorithm> ciphers) {
    std::string names;
    for (const CipherAlgorithm& algorithm : ciphers) names += (names.empty() ? "" : ", ") + std::string(algorithm.name);
    return names;
}

// The key, IV and the rest of a standard cipher from the options; a missing
// or ill-fitting one is an OperationError that says which and what fits.
CipherParameters ParametersOf(const OperationOptions& options) {
    if (!options.cipher) ThrowError("choose a cipher: " + NamesOf(AllCiphers()));
    const CipherAlgorithm& algorithm = *options.cipher;
    CipherParameters parameters;
    // Points at the algorithm the options refer to; no copy is made here.
    parameters.cipher = &algorithm;
    // An explicit padding is passed on without a look at takesPadding(). EncryptionTiming works
    // out the same defaults for itself, so a change here must be made there too.
    parameters.padding = options.padding.value_or(algorithm.takesPadding() ? Padding::Pkcs7 : Padding::None);
    // The associated data and tag length are set before the passphrase branch returns, so they
    // apply whether the key is given or derived.
    parameters.aad = options.aad;
    if (options.tagBytes) parameters.tagBytes = *options.tagBytes;
    // An empty key counts as no key, both for the clash with a passphrase and for the demand for a
    // key below.
    const bool hasKey = options.key && !options.key->empty();
    if (options.passphrase) {
        // The iv is tested for presence only, so even an empty one clashes with a passphrase.
        if (hasKey || options.iv) ThrowError("a passphrase gives the key and iv: give no key or iv with it");
        if (options.salt && options.noSalt) ThrowError("--salt-hex and --nosalt do not go together");
        parameters.passphrase = Utf8(*options.passphrase);
        KeyDerivation& derivation = parameters.derivation;
        // An iteration count alone is enough to select PBKDF2: --iter 10000 without --pbkdf2 sets
        // both the method and the count.
        if (options.pbkdf2 || options.iterations) derivation.method = KeyDerivationMethod::Pbkdf2;
        if (options.iterations) derivation.iterations = *options.iterations;
        if (options.passphraseDigest) derivation.digest = options.passphraseDigest->libraryName;
        // A salt from the options, or the wish for none, also turns off the salt header. With
        // noSalt alone the salt is empty. With neither option, salt and saltInHeader keep the
        // defaults of CipherParameters.
        if (options.salt || options.noSalt) {
            parameters.salt = options.salt.value_or(std::string());
            parameters.saltInHeader = false;
        }
        return parameters;
    }
    // Without a passphrase these options would have no effect on a key given directly, so they are
    // refused rather than silently ignored.
    if (options.pbkdf2 || options.iterations || options.passphraseDigest || options.salt || options.noSalt ||
        options.printKey)
        ThrowError("--pbkdf2, --iter, --md, --salt-hex, --nosalt and --print-key derive the key from a passphrase: "
                   "give the passphrase");
    if (!hasKey)
        ThrowError("give the key (" + std::to_string(algorithm.keyBytes) + " bytes for " + std::string(algorithm.algorithm) +
                   ") or a passphrase");
    parameters.key = DecodeKeyMaterial(*options.key, options.keyFormat, "key");
    // Filling comes after decoding because it works towards a length in bytes, not characters: the
    // hex key 00ff is two bytes by now, and algorithm.keyBytes is the length aimed at. The iv is
    // never filled.
    if (options.zeroFillKey) parameters.key = ZeroFilledKey(parameters.key, algorithm.keyBytes, algorithm.algorithm);
    // A given iv is decoded even if the cipher's ivBytes() is zero. A missing one is an error only
    // when the cipher needs one.
    if (options.iv) {
        parameters.iv = DecodeKeyMaterial(*options.iv, options.ivFormat, "iv");
    } else if (algorithm.ivBytes() > 0) {
        ThrowError("give the iv (" + std::to_string(algorithm.ivBytes()) + " bytes for " + std::string(algorithm.name) + ")");
    }
    return parameters;
}

// Returns a reference to the chosen algorithm, and callers keep its address. ThrowError must not
// return, as no value follows it.
const DigestAlgorithm& DigestOf(const OperationOptions& options) {
    if (options.digest) return *options.digest;
    std::string names;
    for (const DigestAlgorithm& algorithm : AllDigests()) names += (names.empty() ? "" : " ") + std::string(algorithm.name);
    ThrowError("choose an algorithm: " + names);
}

// An empty key is refused like a missing one. The result is optional only to match the hmacKey
// fields, which stay unset for a plain hash.
std::optional<std::string> HmacKeyOf(const OperationOptions& options) {
    if (!options.key || options.key->empty()) ThrowError("hmac needs a key");
    return DecodeKeyMaterial(*options.key, options.keyFormat, "key");
}

// The hmac flag alone decides whether a key is used: with false, a key in the options is not
// looked at.
DigestTextOptions DigestTextOptionsOf(const OperationOptions& options, bool hmac) {
    DigestTextOptions text;
    text.digest = &DigestOf(options);
    if (hmac) text.hmacKey = HmacKeyOf(options);
    // GBK through the digest's own writer, with "?" for what it lacks, as
    // the SHA-1 tab writes it; other encodings through EncodedDigest.
    const bool gbk = options.charset == TextEncoding::Gbk || options.bytesEncoding == TextEncoding::Gbk;
    text.charset = gbk ? TextEncoding::Gbk : TextEncoding::Utf8;
    text.binaryInput = options.binaryInput;
    text.output = options.binaryOutput.value_or(BinaryTextFormat::LowerHex);
    return text;
}

// The digest of the text's bytes in the encoding asked for.
std::unique_ptr<TextTransform> EncodedDigest(const OperationOptions& options, bool hmac) {
    auto digest = std::make_unique<StandardDigestTransform>(DigestTextOptionsOf(options, hmac));
    const std::optional<TextEncoding> encoding = options.bytesEncoding;
    // The digest is returned unwrapped where its input needs no further encoding: UTF-8 is the
    // default, GBK was settled in DigestTextOptionsOf, and binary input is bytes, not text to
    // re-encode.
    if (!encoding || IsUtf8Family(*encoding) || *encoding == TextEncoding::Gbk || options.binaryInput)
        return digest;
    // The wrapper takes UTF-8, has EncodingWriter turn it into the encoding asked for, and feeds
    // the result to the digest, which it owns from here on.
    return std::make_unique<ConvertedInputTransform<EncodingWriter>>(std::move(digest), EncodingWriter(*encoding),
                                                                     TextInput::Utf8Bytes);
}

// --print-key: the derived key and IV, and no ciphertext; the text is not
// read, as openssl enc -P reads none.
class PrintedKeyTransform final : public TextTransform {
  public:
    // The lines are complete before the transform exists, so errors in the passphrase options
    // surface in the factory, not in finish().
    explicit PrintedKeyTransform(std::string lines) : lines_(std::move(lines)) {}
    TextInput input() const override { return TextInput::Bytes; }
    void feedUtf8(std::string_view, std::u16string&) override {}
    // Everything is written here, once, since feedUtf8 drops its input.
    void finish(std::u16string& out) override { out += DecodeUtf8(lines_, Utf8Policy::Strict); }

  private:
    std::string lines_;
};

// Returns no value when no files are named, having touched no stream; otherwise the result of the
// digest or check run. The check and tag options are refused without files because both work on
// named FILE arguments.
std::optional<int> RunOnFiles(std::span<const std::string> paths, const OperationOptions& options,
                              CommandStreams streams, bool hmac) {
    if (paths.empty()) {
        if (options.checkDigests) ThrowError("--check needs the list of digests to verify (a FILE, or - for standard input)");
        if (options.taggedDigests) ThrowError("--tag names FILE arguments: give the files (- for standard input)");
        return std::nullopt;
    }
    // The algorithm, the key and the clash of --tag with --check are settled before the first path
    // is handed on, so a bad option does not leave half the files done.
    DigestFileOptions files;
    files.digest = &DigestOf(options);
    if (hmac) files.hmacKey = HmacKeyOf(options);
    files.output = options.binaryOutput.value_or(BinaryTextFormat::LowerHex);
    files.tagged = options.taggedDigests;
    if (options.taggedDigests && options.checkDigests) ThrowError("--tag writes digests; --check reads either form");
    if (options.checkDigests) return CheckDigestLists(paths, files, streams.in, streams.out, streams.err);
    return DigestFiles(paths, files, streams.in, streams.out, streams.err);
}

// Streamed where nothing can fail once the cipher is set up.
OutputTiming EncryptionTiming(const OperationOptions& options) {
    if (options.printKey) return OutputTiming::HeldUntilSuccess;
    // A charset other than UTF-8 may lack a character of the text. With no cipher chosen there is
    // nothing to judge by, and ParametersOf will refuse the options anyway.
    if (options.charset != TextEncoding::Utf8 || !options.cipher) return OutputTiming::HeldUntilSuccess;
    // A cipher that takes no padding, with none asked for, has no last block to complete, so its
    // output can go out as it is made.
    if (!options.cipher->takesPadding() && options.padding.value_or(Padding::None) == Padding::None)
        return OutputTiming::Streamed;
    // Reached with a padding cipher or an explicit padding, hence the Pkcs7 default. The switch
    // has no default label, so a compiler that warns about unhandled enumerators can point out a
    // new Padding; the return after it holds the output in that case.
    switch (options.padding.value_or(Padding::Pkcs7)) {
        case Padding::Pkcs7:
        case Padding::Zero:
        case Padding::X923:
        case Padding::Iso7816:
            return OutputTiming::Streamed;
        case Padding::Iso10126:  // needs random bytes at the end
        case Padding::None:      // needs whole blocks
            return OutputTiming::HeldUntilSuccess;
    }
    return OutputTiming::HeldUntilSuccess;
}

}  // namespace

// Differs from the decrypt list in --print-key and the output format; decrypt has the input format
// and the padding listing in their place. An option that ParametersOf reads for both commands
// belongs in both lists.
const CommandOption* const kEncryptOptions[] = {
    &kCipherOption,      &kKeyOption,      &kKeyHexOption,     &kKeyBase64Option, &kKeyGbkOption,
    &kZeroFillKeyOption, &kIvOption,       &kIvHexOption,      &kIvBase64Option,  &kIvGbkOption,
    &kAadHexOption,      &kAadTextOption,  &kTagLengthOption,  &kPaddingOption,  &kPassphraseOption, &kPbkdf2Option,    &kPassphraseDigestOption,
    &kIterationsOption,  &kSaltHexOption,  &kNoSaltOption,     &kPrintKeyOption,  &kCharsetOption,
    &kPlainOption,       &kOutputOption,
};
const CommandOption* const kDecryptOptions[] = {
    &kCipherOption,      &kKeyOption,     &kKeyHexOption,     &kKeyBase64Option, &kKeyGbkOption,
    &kZeroFillKeyOption, &kIvOption,      &kIvHexOption,      &kIvBase64Option,  &kIvGbkOption,
    &kAadHexOption,      &kAadTextOption, &kTagLengthOption,  &kPaddingOption, &kPassphraseOption, &kPbkdf2Option,    &kPassphraseDigestOption,
    &kIterationsOption,  &kSaltHexOption, &kNoSaltOption,     &kCharsetOption,   &kPlainOption,
    &kInputOption,       &kListPaddingsOption,
};
// The check and tag options are offered for hash only, though RunOnFiles handles them for either
// command.
const CommandOption* const kHashOptions[] = {&kAlgorithmOption, &kBytesCharsetOption, &kOutputOption, &kInputOption,
                                              &kCheckOption,     &kTagOption};
const CommandOption* const kHmacOptions[] = {&kHmacAlgorithmOption, &kKeyOption,          &kKeyHexOption,
                                              &kKeyBase64Option,     &kKeyGbkOption,       &kBytesCharsetOption,
                                              &kOutputOption,        &kInputOption};

// Encryption can fail part-way (a character GBK lacks, a plaintext that is not
// whole blocks without padding), and then its output is held like
// decryption's. UTF-8 plaintext (taken as the bytes it is) under a padding
// that always completes the last block cannot fail once the cipher is set
// up, and streams.
const Operation kStandardEncrypt{
    .name = "encrypt",
    .summary = "AES, SM4, 3DES or DES in a standard mode and padding, as hex or Base64",
    .options = kEncryptOptions,
    .family = CommandFamily::Cryptography,
    .output = OutputTiming::HeldUntilSuccess,
    .outputFor = EncryptionTiming,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        // Comes first, so the plaintext form, charset and output format are not consulted when
        // only the key is wanted.
        if (options.printKey) return std::make_unique<PrintedKeyTransform>(PrintedKey(ParametersOf(options)));
        const BinaryTextFormat output = options.binaryOutput.value_or(BinaryTextFormat::Base64);
        if (options.plaintext == PlaintextForm::Text)
            return std::make_unique<StandardEncryptTransform>(ParametersOf(options), options.charset, output);
        // A charset says how text becomes bytes. Raw, hex and Base64 plaintext are bytes already,
        // so the option is refused instead of being ignored.
        if (options.charset != TextEncoding::Utf8)
            ThrowError("--plain " + std::string(options.plaintext == PlaintextForm::Raw ? "raw" : "hex or base64") +
                       " takes bytes, which have no charset: give no --charset");
        auto encryption = std::make_unique<StandardEncryptTransform>(ParametersOf(options), TextEncoding::Utf8, output);
        if (options.plaintext == PlaintextForm::Raw) return encryption;
        // Hex or Base64 plaintext is decoded by PlaintextBytesReader first, and the encryption
        // inside receives the decoded bytes. Raw input above needs no such step.
        return std::make_unique<ConvertedInputTransform<PlaintextBytesReader>>(
            std::move(encryption),
            PlaintextBytesReader(options.plaintext == PlaintextForm::Hex ? BinaryTextInput::Hex
                                                                         : BinaryTextInput::Base64),
            TextInput::Bytes);
    }};

const Operation kStandardDecrypt{
    .name = "decrypt",
    .summary = "hex or Base64 back to text with a standard cipher (padding or tag checked)",
    .options = kDecryptOptions,
    .family = CommandFamily::Cryptography,
    .output = OutputTiming::HeldUntilSuccess,
    .writesBytesFor = [](const OperationOptions& options) {
        // The padding listing is excluded because make returns it before looking at the plaintext
        // form, so --plain raw does not turn it into byte output.
        return options.plaintext == PlaintextForm::Raw && !options.listPaddings;
    },
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        // Tested before the charset rule below, so a listing is not refused for a mix of --plain
        // and --charset.
        if (options.listPaddings)
            return std::make_unique<PaddingListingTransform>(
                ParametersOf(options), options.binaryInput.value_or(BinaryTextInput::Recognise));
        if (options.plaintext != PlaintextForm::Text && options.charset != TextEncoding::Utf8)
            ThrowError("--plain raw, hex and base64 write bytes, which have no charset: give no --charset");
        // With no input format given, the recognising transform is used; an explicit one goes to
        // the strict choice below, which is told the format and does not have to find it out.
        if (!options.binaryInput)
            return std::make_unique<RecognisingDecryptTransform>(ParametersOf(options), options.charset,
                                                                 options.plaintext);
        return std::make_unique<StandardDecryptTransform>(ParametersOf(options), *options.binaryInput,
                                                          options.charset, options.plaintext);
    }};

const Operation kStandardHash{
    .name = "hash",
    .summary = "SHA-2, SHA-3, SM3, BLAKE2, MD5, SHA-1 or CRC-32 of the text or of files",
    .options = kHashOptions,
    .family = CommandFamily::Cryptography,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        return EncodedDigest(options, false);
    },
    .runOnFiles = [](std::span<const std::string> paths, const OperationOptions& options,
                     CommandStreams streams) { return RunOnFiles(paths, options, streams, false); }};

// Shares both paths with hash and differs in the flag passed as true, which makes HmacKeyOf demand
// a key for text and files alike.
const Operation kStandardHmac{
    .name = "hmac",
    .summary = "HMAC of the text or of files over any hash of the hash command",
    .options = kHmacOptions,
    .family = CommandFamily::Cryptography,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        return EncodedDigest(options, true);
    },
    .runOnFiles = [](std::span<const std::string> paths, const OperationOptions& options,
                     CommandStreams streams) { return RunOnFiles(paths, options, streams, true); }};

void CipherFileWith(const OperationOptions& options, CipherDirection direction, const std::string& from,
                    const std::string& to, FileReplacement::Existing existing, const FileProgress& progress) {
    try {
        // ParametersOf runs before CipherFile is entered, so bad options are reported before
        // either path is used. Only std::system_error is translated; other exceptions pass through
        // unchanged.
        CipherFile(ParametersOf(options), direction, from, to, existing, progress);
    } catch (const std::system_error& error) {
        // A file that cannot be read or written is the user's to mend.
        ThrowError(error.what());
    }
}

}  // namespace marvessa::operations
