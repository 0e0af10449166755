/*
 * Turns one set of public-key options into key pairs, ciphertexts, plaintexts, signatures and
 * verdicts. For the four commands that read a key, make first refuses options that belong to the
 * other algorithm, then loads the key through KeyOf and hands it to a transform. keygen has two
 * routes, RunKeygen for the command line and KeyPairTransform for callers that run a transform,
 * and both get their pair from NewKeyPair. Missing or conflicting options are reported by
 * throwing, before a transform exists.
 */
#include "common/NewFile.h"
#include "operations/CommandOptions.h"
#include "operations/Operations.h"

#include <ostream>

namespace marvessa::operations {
namespace {

// There is no default algorithm: every path that needs one comes through here and throws when
// --algorithm was not given.
KeyAlgorithm AlgorithmOf(const OperationOptions& options) {
    if (!options.publicKey.algorithm) ThrowError("choose --algorithm sm2 or rsa");
    return *options.publicKey.algorithm;
}

// The options of one algorithm that were given for the other.
void CheckAlgorithmOptions(const OperationOptions& options) {
    const PublicKeyOptions& given = options.publicKey;
    if (AlgorithmOf(options) == KeyAlgorithm::Sm2) {
        // The optional fields count as given whatever they hold, so naming a default value
        // explicitly is refused as well: --algorithm rsa with --sm2-format c1c3c2 throws. That is
        // why the options' store functions leave these fields empty until the option appears.
        if (given.rsaPadding || given.cipher.segmented)
            ThrowError("--rsa-padding and --segment are RSA's; SM2 takes --sm2-format and --no-prefix");
    } else if (given.cipher.sm2Order || !given.cipher.sm2Prefix || given.userId || given.signatureFormat) {
        ThrowError("--sm2-format, --no-prefix, --user-id and --signature-format are SM2's");
    }
}

LoadedKey KeyOf(const OperationOptions& options, KeyRole role) {
    const std::optional<std::string>& text =
        role == KeyRole::Private ? options.publicKey.privateKey : options.publicKey.publicKey;
    // The role decides which field is read and which message appears; a key given for the other
    // role is not used in its place. The dereference below relies on ThrowError not returning.
    if (!text)
        ThrowError(role == KeyRole::Private ? "give the private key: --private-key KEY (or @FILE)"
                                            : "give the public key: --public-key KEY (or @FILE)");
    return ReadKey(*text, AlgorithmOf(options), role);
}

SignatureOptions SignatureOptionsOf(const OperationOptions& options) {
    SignatureOptions signature;
    signature.digest = options.digest;
    // An absent padding compares unequal to "pss" and so means PKCS#1. The comparison is
    // case-sensitive, which works because the option stores the name in lower case.
    signature.padding = options.publicKey.rsaPadding == "pss" ? RsaSignaturePadding::Pss : RsaSignaturePadding::Pkcs1;
    // Without --user-id the default that SignatureOptions itself carries stays in place, and
    // without --hash the digest above stays null.
    if (options.publicKey.userId) signature.userId = *options.publicKey.userId;
    signature.format = options.publicKey.signatureFormat.value_or(SignatureFormat::Der);
    return signature;
}

BinaryTextFormat OutputOf(const OperationOptions& options) {
    // The argument of value_or is evaluated even when --output was given, so this throws without
    // an algorithm in either case.
    return options.binaryOutput.value_or(DefaultBinaryOutput(AlgorithmOf(options)));
}

// --verbose: what the key was read as.
template <KeyRole role>
std::string KeyForm(const OperationOptions& options) {
    // Operation::notice is a plain function pointer that receives only the options, so the role is
    // a template argument. Without --verbose the key is not touched here. With it, the key is read
    // once for this message and again when make builds the transform, and an unusable key is
    // therefore reported from here first.
    if (!options.publicKey.verbose) return {};
    CheckAlgorithmOptions(options);
    return "read " + KeyOf(options, role).description();
}

// keygen: the key pair as it is printed or written.
struct KeyPairText {
    std::string privateKey, publicKey;
    KeyTextFormat format;
};

// Each call generates a fresh pair, so the private and public texts that belong together have to
// come from the same call.
KeyPairText NewKeyPair(const OperationOptions& options) {
    const KeyAlgorithm algorithm = AlgorithmOf(options);
    const PublicKeyOptions& given = options.publicKey;
    // rsaBits is a plain int, so only a value other than the default shows that --bits was given.
    if (algorithm == KeyAlgorithm::Sm2 && given.rsaBits != kDefaultRsaBits)
        ThrowError("--bits is RSA's; an SM2 key is 256 bits");
    // Without --format the algorithm decides: hex for SM2, PEM for RSA. The format is returned
    // with the texts because the callers lay out PEM and single-line keys differently.
    const KeyTextFormat format =
        given.keyFormat.value_or(algorithm == KeyAlgorithm::Sm2 ? KeyTextFormat::Hex : KeyTextFormat::Pem);
    const libcrypto::KeyHandle key = GenerateKey(algorithm, given.rsaBits);
    return {WritePrivateKey(key.get(), algorithm, format), WritePublicKey(key.get(), algorithm, format), format};
}

// PEM is passed on as it is, since its own BEGIN line tells what it holds. Hex and Base64 get a
// label and a newline: a key "ab12" becomes "private key: ab12".
std::string PrintedKey(const std::string& key, KeyTextFormat format, std::string_view label) {
    if (format == KeyTextFormat::Pem) return key;
    return std::string(label) + ": " + key + "\n";
}

// Returns a status in every case that does not throw, so the keygen command ends here and does not
// go on to read standard input.
int RunKeygen(std::span<const std::string> paths, const OperationOptions& options, CommandStreams streams) {
    if (!paths.empty()) ThrowError("unexpected argument '" + paths.front() + "': keygen writes to --private-out and --public-out");
    const PublicKeyOptions& given = options.publicKey;
    // Checked before the pair is generated: with one name for both, the second write would be
    // aimed at the file that holds the private key. Two empty names are fine and mean that both
    // keys are printed.
    if (!given.privateOut.empty() && given.privateOut == given.publicOut)
        ThrowError("--private-out and --public-out name the same file");
    const KeyPairText pair = NewKeyPair(options);
    const auto file = [&](const std::string& key) {
        return pair.format == KeyTextFormat::Pem ? key : key + "\n";
    };
    std::string printed;
    // Each key goes either to its file or to the printed text. With --public-out alone, the
    // private key is still printed. Mode 0600 lets only the owner read the private key, while 0644
    // lets everyone read the public one.
    if (!given.privateOut.empty()) WriteNewFile(given.privateOut, file(pair.privateKey), 0600, given.force);
    else printed += PrintedKey(pair.privateKey, pair.format, "private key");
    if (!given.publicOut.empty()) WriteNewFile(given.publicOut, file(pair.publicKey), 0644, given.force);
    else printed += PrintedKey(pair.publicKey, pair.format, "public key");
    // Printing waits until both writes have returned, so an exception from either leaves nothing
    // on the output.
    streams.out << printed;
    return 0;
}

// The printed key pair, for the window and --text (which keygen reads no
// text from).
class KeyPairTransform final : public TextTransform {
  public:
    // The text is complete at construction: the pair was generated in keygen's make. Input fed to
    // the transform is dropped, and finish delivers the pair.
    explicit KeyPairTransform(std::string text) : text_(std::move(text)) {}
    TextInput input() const override { return TextInput::Bytes; }
    void feedUtf8(std::string_view, std::u16string&) override {}
    void finish(std::u16string& out) override { out += DecodeUtf8(text_, Utf8Policy::Strict); }

  private:
    std::string text_;
};

}  // namespace

// These lists decide what each command offers, and Operation::takes searches them by name. They
// hold only addresses of options defined in another source file, so they do not depend on which
// file is initialized first.
const CommandOption* const kKeygenOptions[] = {&kKeyAlgorithmOption, &kBitsOption,     &kKeyTextFormatOption,
                                               &kPrivateOutOption,   &kPublicOutOption, &kForceOption};
const CommandOption* const kPkEncryptOptions[] = {
    &kKeyAlgorithmOption, &kPublicKeyOption, &kSm2FormatOption, &kNoPrefixOption, &kRsaEncryptionPaddingOption,
    &kSegmentOption,      &kPlainOption,     &kCharsetOption,   &kPkOutputOption, &kKeyVerboseOption};
const CommandOption* const kPkDecryptOptions[] = {
    &kKeyAlgorithmOption, &kPrivateKeyOption, &kSm2FormatOption, &kNoPrefixOption,  &kRsaEncryptionPaddingOption,
    &kSegmentOption,      &kPlainOption,      &kCharsetOption,   &kPkInputOption,   &kListFormatsOption,
    &kKeyVerboseOption};
const CommandOption* const kSignOptions[] = {&kKeyAlgorithmOption, &kPrivateKeyOption,          &kUserIdOption,
                                             &kSignatureFormatOption, &kSignatureHashOption,
                                             &kRsaSignaturePaddingOption, &kPkOutputOption,     &kKeyVerboseOption};
const CommandOption* const kVerifyOptions[] = {&kKeyAlgorithmOption,    &kPublicKeyOption,     &kSignatureOption,
                                               &kUserIdOption,          &kSignatureFormatOption, &kSignatureHashOption,
                                               &kRsaSignaturePaddingOption, &kPkInputOption,   &kKeyVerboseOption};

const Operation kKeygen{
    .name = "keygen",
    .summary = "a new SM2 or RSA key pair, printed or written to files",
    .options = kKeygenOptions,
    .family = CommandFamily::PublicKey,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        // This route only returns the pair as text and writes no files, so file names are refused
        // here instead of being ignored.
        if (!options.publicKey.privateOut.empty() || !options.publicKey.publicOut.empty())
            ThrowError("keygen reads no text: give no --text");
        const KeyPairText pair = NewKeyPair(options);
        return std::make_unique<KeyPairTransform>(PrintedKey(pair.privateKey, pair.format, "private key") +
                                                  PrintedKey(pair.publicKey, pair.format, "public key"));
    },
    .runOnFiles = [](std::span<const std::string> paths, const OperationOptions& options,
                     CommandStreams streams) -> std::optional<int> { return RunKeygen(paths, options, streams); }};

const Operation kPkEncrypt{
    .name = "pk-encrypt",
    .summary = "SM2 or RSA encryption under a public key, as hex or Base64",
    .options = kPkEncryptOptions,
    .family = CommandFamily::PublicKey,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        // Runs before KeyOf, so a missing algorithm or a misplaced option is reported before the
        // key is read.
        CheckAlgorithmOptions(options);
        return std::make_unique<PublicKeyEncryptTransform>(KeyOf(options, KeyRole::Public), options.publicKey.cipher,
                                                           options.plaintext, options.charset, OutputOf(options));
    },
    .notice = KeyForm<KeyRole::Public>};

const Operation kPkDecrypt{
    .name = "pk-decrypt",
    .summary = "SM2 (any layout, found by its C3 check) or RSA decryption under a private key",
    .options = kPkDecryptOptions,
    .family = CommandFamily::PublicKey,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        CheckAlgorithmOptions(options);
        // Without --input the form of the ciphertext is recognised from the text. listFormats
        // makes the transform report layouts or paddings in place of the plaintext.
        return std::make_unique<PublicKeyDecryptTransform>(
            KeyOf(options, KeyRole::Private), options.publicKey.cipher,
            options.binaryInput.value_or(BinaryTextInput::Recognise), options.charset, options.plaintext,
            options.publicKey.listFormats);
    },
    .notice = KeyForm<KeyRole::Private>};

const Operation kSign{
    .name = "sign",
    .summary = "an SM2 (SM3 with Z) or RSA (PKCS#1 v1.5 or PSS) signature of the text's bytes",
    .options = kSignOptions,
    .family = CommandFamily::PublicKey,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        CheckAlgorithmOptions(options);
        // The two calls use separate settings: --signature-format chooses how the signature is
        // structured, and --output how its bytes are spelled, such as DER written as Base64.
        return std::make_unique<SignTransform>(KeyOf(options, KeyRole::Private), SignatureOptionsOf(options),
                                               OutputOf(options));
    },
    .notice = KeyForm<KeyRole::Private>};

const Operation kVerify{
    .name = "verify",
    .summary = "OK when the signature matches the text's bytes, else why not (exit status 1)",
    .options = kVerifyOptions,
    .family = CommandFamily::PublicKey,
    .output = OutputTiming::HeldUntilSuccess,
    .make = [](const OperationOptions& options) -> std::unique_ptr<TextTransform> {
        CheckAlgorithmOptions(options);
        // A missing signature is reported before the key is read. The key is then loaded in a
        // statement of its own, so a bad key is reported ahead of a malformed signature.
        if (!options.publicKey.signature) ThrowError("give the signature: --signature SIG (hex or Base64)");
        const LoadedKey key = KeyOf(options, KeyRole::Public);
        // --input describes the signature here, not the text being verified, which goes through
        // the transform as its bytes.
        std::string signature = DecodeBinaryText(*options.publicKey.signature,
                                                 options.binaryInput.value_or(BinaryTextInput::Recognise), "the signature");
        return std::make_unique<VerifyTransform>(key, SignatureOptionsOf(options), std::move(signature));
    },
    .notice = KeyForm<KeyRole::Public>};

}  // namespace marvessa::operations
