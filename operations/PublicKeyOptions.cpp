/*
 * Parses the command-line values of the public-key commands into OperationOptions. Each option's
 * store function checks one value on its own and throws OptionError with the user's spelling when
 * it does not fit. Rules that involve several options, such as which algorithm an option belongs
 * to, wait until the operation runs, because options can arrive in any order. Fields for options
 * not given keep their initial state, and the operations rely on that to pick defaults and to
 * detect misplaced options.
 */
#include "operations/CommandOptions.h"

#include "common/AsciiNames.h"
#include "operations/Operation.h"


// The options of keygen, pk-encrypt, pk-decrypt, sign and verify.
namespace marvessa::operations {
namespace {

// These functions supply the choices shown for each option. The store functions match names by
// their own means, so a new name has to be added here, in the parsing and in the error message.
std::vector<std::string> KeyAlgorithmNames() { return {"sm2", "rsa"}; }
std::vector<std::string> Sm2FormatNames() { return {"c1c3c2", "c1c2c3", "asn1"}; }
std::vector<std::string> EncryptionPaddingNames() { return {"pkcs1", "oaep", "oaep-sha256"}; }
std::vector<std::string> SignaturePaddingNames() { return {"pkcs1", "pss"}; }
std::vector<std::string> SignatureFormatNames() { return {"der", "raw"}; }
std::vector<std::string> KeyTextFormatNames() { return {"hex", "pem", "base64"}; }
// Only the usual sizes; --bits itself accepts others within its range.
std::vector<std::string> RsaBitNames() { return {"2048", "3072", "4096"}; }
// Built from the digest table on each call, leaving out entries whose hash() is null. The --hash
// option applies the same test, so a name listed here is not refused for that reason.
std::vector<std::string> SignatureDigestNames() {
    std::vector<std::string> names;
    for (const DigestAlgorithm& algorithm : AllDigests())
        if (algorithm.hash()) names.emplace_back(algorithm.name);
    return names;
}

// ArgumentText is called for its check alone and its result is dropped. The value is kept exactly
// as typed, so "@FILE" stays a reference here and is resolved only when the key is read.
std::string KeyArgument(std::string_view value, std::string_view what) {
    ArgumentText(value, what);  // well-formed UTF-8, kept as its bytes
    return std::string(value);
}

}  // namespace

const CommandOption kKeyAlgorithmOption{
    .name = "--algorithm", .value = "NAME", .help = "sm2 or rsa", .choices = KeyAlgorithmNames,
    .store = [](OperationOptions& options, std::string_view value) {
        // The name is folded first, so "SM2" and "sm2" are the same. The message below quotes the
        // value as it was typed.
        options.publicKey.algorithm = KeyAlgorithmByName(AsciiLowercase(value));
        if (!options.publicKey.algorithm) throw OptionError{"unknown algorithm '" + std::string(value) + "': sm2 or rsa"};
    }};
// Only the text is stored. Whether it is a usable key depends on --algorithm, which may come later
// on the command line, so KeyOf finds that out.
const CommandOption kPublicKeyOption{
    .name = "--public-key", .value = "KEY",
    .help = "the public key: PEM, Base64 or hex DER (SubjectPublicKeyInfo, PKCS#1), SM2's 04‖x‖y, x‖y or 02/03‖x "
            "in hex, a private key (its public key is used), or @FILE",
    .store = [](OperationOptions& options, std::string_view value) {
        options.publicKey.publicKey = KeyArgument(value, "--public-key");
    }};
const CommandOption kPrivateKeyOption{
    .name = "--private-key", .value = "KEY",
    .help = "the private key: PEM, Base64 or hex DER (PKCS#8, PKCS#1, SEC1), SM2's 32 bytes in hex, or @FILE",
    .store = [](OperationOptions& options, std::string_view value) {
        options.publicKey.privateKey = KeyArgument(value, "--private-key");
    }};
const CommandOption kSm2FormatOption{
    .name = "--sm2-format", .value = "ORDER",
    .help = "SM2 ciphertext layout: c1c3c2 (GB/T 32918.4-2016), c1c2c3 (the 2010 draft) or asn1 (GM/T 0009); "
            "pk-decrypt finds it when not given",
    .defaultValue = "c1c3c2", .choices = Sm2FormatNames,
    .store = [](OperationOptions& options, std::string_view value) {
        // Left empty when the option is absent, which pk-decrypt takes as leave to find the layout
        // itself and CheckAlgorithmOptions as "not given".
        options.publicKey.cipher.sm2Order = Sm2OrderByName(AsciiLowercase(value));
        if (!options.publicKey.cipher.sm2Order)
            throw OptionError{"unknown SM2 format '" + std::string(value) + "': c1c3c2, c1c2c3 or asn1"};
    }};
// Clears a flag that otherwise stays set; for RSA the cleared flag is how CheckAlgorithmOptions
// notices the option.
const CommandOption kNoPrefixOption{
    .name = "--no-prefix", .help = "SM2: C1 without the 04 byte in front (pk-decrypt reads both)",
    .store = [](OperationOptions& options, std::string_view) { options.publicKey.cipher.sm2Prefix = false; }};
// Two options share the name --rsa-padding. pk-encrypt and pk-decrypt list this one, sign and
// verify the next. A command must not list both, since options are looked up by name.
const CommandOption kRsaEncryptionPaddingOption{
    .name = "--rsa-padding", .value = "NAME",
    .help = "RSA: pkcs1 (v1.5), oaep (SHA-1) or oaep-sha256 (SHA-256, MGF1 SHA-256)", .defaultValue = "pkcs1",
    .choices = EncryptionPaddingNames,
    .store = [](OperationOptions& options, std::string_view value) {
        const std::optional<RsaEncryptionPadding> padding = RsaEncryptionPaddingByName(AsciiLowercase(value));
        if (!padding) throw OptionError{"unknown RSA padding '" + std::string(value) + "': pkcs1, oaep or oaep-sha256"};
        // The parsed value is what the cipher uses. The string stored after it marks the option as
        // given, so that CheckAlgorithmOptions can refuse it for SM2.
        options.publicKey.cipher.rsaPadding = *padding;
        options.publicKey.rsaPadding = std::string(value);
    }};
const CommandOption kRsaSignaturePaddingOption{
    .name = "--rsa-padding", .value = "NAME", .help = "RSA: pkcs1 (v1.5) or pss (salt as long as the hash)",
    .defaultValue = "pkcs1", .choices = SignaturePaddingNames,
    .store = [](OperationOptions& options, std::string_view value) {
        const std::string folded = AsciiLowercase(value);
        if (folded != "pkcs1" && folded != "pss")
            throw OptionError{"unknown RSA signature padding '" + std::string(value) + "': pkcs1 or pss"};
        // Stored in lower case because SignatureOptionsOf compares it with "pss" exactly. Kept as
        // typed, "PSS" would pass the check above and then select PKCS#1.
        options.publicKey.rsaPadding = folded;
    }};
// Recorded for either algorithm and refused for SM2 only when the transform is made.
const CommandOption kSegmentOption{
    .name = "--segment",
    .help = "RSA: encrypt a long plaintext in pieces and join the blocks (分段加密), and decrypt such joined blocks",
    .store = [](OperationOptions& options, std::string_view) { options.publicKey.cipher.segmented = true; }};
const CommandOption kUserIdOption{
    .name = "--user-id", .value = "TEXT", .help = "SM2: the user ID hashed into Z, as its UTF-8 bytes",
    .defaultValue = "1234567812345678",
    .store = [](OperationOptions& options, std::string_view value) {
        // The default in the help is not stored: without the option userId stays empty, which also
        // keeps CheckAlgorithmOptions from refusing an RSA command.
        options.publicKey.userId = KeyArgument(value, "--user-id");
    }};
const CommandOption kSignatureFormatOption{
    .name = "--signature-format", .value = "FORMAT", .help = "SM2: der (SEQUENCE of r and s) or raw (r‖s, 64 bytes); verify reads both",
    .defaultValue = "der", .choices = SignatureFormatNames,
    .store = [](OperationOptions& options, std::string_view value) {
        // Only these two names set the field. When it stays empty, SignatureOptionsOf uses DER.
        const std::string folded = AsciiLowercase(value);
        if (folded == "der") options.publicKey.signatureFormat = SignatureFormat::Der;
        else if (folded == "raw") options.publicKey.signatureFormat = SignatureFormat::Raw;
        else throw OptionError{"unknown signature format '" + std::string(value) + "': der or raw"};
    }};
const CommandOption kSignatureHashOption{
    .name = "--hash", .value = "NAME", .help = "RSA: the hash (SM2 signs with SM3)", .defaultValue = "sha256",
    .choices = SignatureDigestNames, .choicesInHelp = false,
    .store = [](OperationOptions& options, std::string_view value) {
        // This is the same digest field the hash command uses. A name can be found and still be
        // refused, when its entry has no hash(); the null test has to come first.
        options.digest = FindDigest(value);
        if (!options.digest || !options.digest->hash())
            throw OptionError{"unknown hash '" + std::string(value) + "': " + JoinedNames(SignatureDigestNames(), " ")};
    }};
const CommandOption kSignatureOption{
    .name = "--signature", .value = "SIG", .help = "the signature to check, as hex or Base64",
    .store = [](OperationOptions& options, std::string_view value) {
        // Kept as text, because whether it is hex or Base64 may be settled by an --input that
        // comes later. verify decodes it when it makes its transform.
        options.publicKey.signature = KeyArgument(value, "--signature");
    }};
const CommandOption kBitsOption{
    .name = "--bits", .value = "N", .help = "RSA: the size of the key", .defaultValue = "2048", .choices = RsaBitNames,
    .store = [](OperationOptions& options, std::string_view value) {
        const std::optional<int> bits = WholeNumber(value);
        // The size must be a whole number of bytes: 2048 passes, 2050 leaves a remainder of 2 and
        // is refused, and so is 1000 for being below 1024. The empty result for a non-number is
        // tested first, before it is dereferenced.
        if (!bits || *bits < 1024 || *bits > 16384 || *bits % 8 != 0)
            throw OptionError{"--bits takes a size from 1024 to 16384 bits, such as 2048, 3072 or 4096"};
        options.publicKey.rsaBits = *bits;
    }};
// The default is a phrase for the help, not a name the store function accepts. NewKeyPair makes
// the actual choice when keyFormat is empty.
const CommandOption kKeyTextFormatOption{
    .name = "--format", .value = "FORMAT",
    .help = "how the keys are written: hex (SM2: the raw private number and 04‖x‖y; RSA: the DER), pem (PKCS#8 and "
            "SubjectPublicKeyInfo) or base64 (their DER on one line)",
    .defaultValue = "hex for sm2, pem for rsa", .choices = KeyTextFormatNames,
    .store = [](OperationOptions& options, std::string_view value) {
        options.publicKey.keyFormat = KeyTextFormatByName(AsciiLowercase(value));
        if (!options.publicKey.keyFormat) throw OptionError{"unknown key format '" + std::string(value) + "': hex, pem or base64"};
    }};
const CommandOption kPrivateOutOption{
    .name = "--private-out", .value = "FILE", .help = "write the private key to FILE (created with mode 0600) instead",
    .store = [](OperationOptions& options, std::string_view value) {
        // An empty name has to be refused here, since RunKeygen takes an empty privateOut to mean
        // that the key is printed. Accepting it would put the private key on the output of a user
        // who asked for a file.
        if (value.empty()) throw OptionError{"--private-out needs a file name"};
        options.publicKey.privateOut = std::string(value);
    }};
const CommandOption kPublicOutOption{
    .name = "--public-out", .value = "FILE", .help = "write the public key to FILE instead",
    .store = [](OperationOptions& options, std::string_view value) {
        // Refused for the same reason: an empty publicOut means the public key is printed.
        if (value.empty()) throw OptionError{"--public-out needs a file name"};
        options.publicKey.publicOut = std::string(value);
    }};
// One flag for both files; RunKeygen passes it to each write.
const CommandOption kForceOption{
    .name = "--force", .help = "replace files --private-out and --public-out name (never replaced otherwise)",
    .store = [](OperationOptions& options, std::string_view) { options.publicKey.force = true; }};
// Read by KeyForm, which returns an empty notice unless this is set.
const CommandOption kKeyVerboseOption{
    .name = "--verbose", .help = "say on standard error what key was read, in which form",
    .store = [](OperationOptions& options, std::string_view) { options.publicKey.verbose = true; }};
const CommandOption kListFormatsOption{
    .name = "--list-formats",
    .help = "print the layout the SM2 ciphertext decrypts in (such as c1c3c2 with 04), or the RSA paddings it "
            "decrypts under, instead of the plaintext",
    .store = [](OperationOptions& options, std::string_view) { options.publicKey.listFormats = true; }};
const CommandOption kPkOutputOption{
    .name = "--output", .value = "FORMAT", .help = "how the bytes are written (HEX: upper-case hex)",
    .defaultValue = "hex for sm2, base64 for rsa", .choices = [] { return std::vector<std::string>{"hex", "HEX", "base64", "base64url"}; },
    .store = [](OperationOptions& options, std::string_view value) {
        // Case matters for hex, as it selects the digits: "hex" writes lower case, "HEX" upper
        // case, and "Hex" is refused. The Base64 names are folded, so "Base64" is accepted.
        if (value == "hex") options.binaryOutput = BinaryTextFormat::LowerHex;
        else if (value == "HEX") options.binaryOutput = BinaryTextFormat::UpperHex;
        else if (AsciiLowercase(value) == "base64") options.binaryOutput = BinaryTextFormat::Base64;
        else if (AsciiLowercase(value) == "base64url") options.binaryOutput = BinaryTextFormat::Base64Url;
        else throw OptionError{"unknown output '" + std::string(value) + "': hex, HEX, base64 or base64url"};
    }};
// Without it binaryInput stays empty and the operations fall back to recognising the form. For
// pk-decrypt it describes the ciphertext, for verify the value of --signature.
const CommandOption kPkInputOption{
    .name = "--input", .value = "FORMAT", .help = "the ciphertext or signature is hex or base64",
    .defaultValue = "the one it is", .choices = [] { return std::vector<std::string>{"hex", "base64"}; },
    .store = [](OperationOptions& options, std::string_view value) {
        const std::string folded = AsciiLowercase(value);
        if (folded == "hex") options.binaryInput = BinaryTextInput::Hex;
        else if (folded == "base64") options.binaryInput = BinaryTextInput::Base64;
        else throw OptionError{"unknown input '" + std::string(value) + "': hex or base64"};
    }};

}  // namespace marvessa::operations
