/*
 * Defines the command-line options: each has its help text and a store function that turns one
 * argument into fields of OperationOptions. A store function sees a single value, so it checks
 * that value and throws OptionError when it cannot be taken; an option that is not given leaves
 * its field alone. Options that are variants of one setting, such as the key and IV forms, write
 * the same fields, so the later call wins. The repair modes are the exception and refuse to be
 * combined. The name lists at the top feed the choices and several of the error messages.
 */
#include "operations/CommandOptions.h"

#include "chinese/PhraseConfiguration.h"
#include "common/AsciiNames.h"
#include "common/Errors.h"
#include "common/Utf8.h"
#include "operations/Operation.h"
#include "repair/RepairChain.h"

#include <algorithm>
#include <charconv>

namespace marvessa::operations {
namespace {

// Read from the cipher table, so a cipher added there appears in the choices and in the
// unknown-cipher message with no change here.
std::vector<std::string> CipherNames() {
    std::vector<std::string> names;
    for (const CipherAlgorithm& algorithm : AllCiphers()) names.emplace_back(algorithm.name);
    return names;
}

std::vector<std::string> DigestNames() {
    std::vector<std::string> names;
    for (const DigestAlgorithm& algorithm : AllDigests()) names.emplace_back(algorithm.name);
    return names;
}

// Digests without a hash() are left out, since an HMAC or a key derivation needs one; --md applies
// the same test to the value it is given.
std::vector<std::string> HmacDigestNames() {
    std::vector<std::string> names;
    for (const DigestAlgorithm& algorithm : AllDigests())
        if (algorithm.hash()) names.emplace_back(algorithm.name);
    return names;
}

std::vector<std::string> PhraseConfigurations() {
    std::vector<std::string> names;
    for (const std::string_view name : PhraseConfigurationNames()) names.emplace_back(name);
    return names;
}

// Written by hand, while PaddingByName decides what is accepted. A new padding has to be added
// here, and to the message of --padding, before users are told of it.
std::vector<std::string> PaddingNames() { return {"pkcs7", "pkcs5", "zero", "x923", "iso7816", "iso10126", "none"}; }
// Lists one spelling of each charset; --charset also takes utf8 without the hyphen.
std::vector<std::string> CharsetNames() { return {"utf-8", "gbk"}; }
std::vector<std::string> OutputNames() { return {"hex", "HEX", "base64", "base64url"}; }
std::vector<std::string> InputNames() { return {"hex", "base64"}; }
std::vector<std::string> KeySizes() { return {"128", "192", "256"}; }
std::vector<std::string> ToneNames() { return {"marks", "numbers", "none"}; }
std::vector<std::string> StyleNames() { return {"full", "initials", "finals", "zhuyin"}; }
std::vector<std::string> UmlautNames() { return {"ü", "v", "u:"}; }
// Every chain of one garbling the repair names: text written in one charset
// and read as another, and the other readings of Big5.
std::vector<std::string> ChainNames() {
    // Nine charsets give 9 × 8 = 72 ordered pairs, since a charset read as itself garbles nothing,
    // and the four Big5 readings below bring the list to 76. The comparison goes through
    // string_view so that it compares the text and not the pointers. The list only offers names:
    // --chain accepts whatever ParseRepairChain does, including two chains joined by '+'.
    constexpr const char* kCharsets[] = {"utf8", "gbk", "gb18030", "big5", "cp1252", "latin1", "sjis", "utf16le", "utf16be"};
    std::vector<std::string> names;
    for (const char* written : kCharsets)
        for (const char* read : kCharsets)
            if (std::string_view(written) != read) names.push_back(std::string(written) + "-as-" + read);
    for (const char* name : {"utf8-as-big5eten", "utf8-as-big5hkscs", "gbk-as-big5eten", "gbk-as-big5hkscs"})
        names.emplace_back(name);
    return names;
}

// The names detect prints, which --from takes (with their aliases, in any case).
std::vector<std::string> SourceEncodingNames() {
    std::vector<std::string> names;
    for (const TextEncoding encoding : kAllTextEncodings) names.emplace_back(TextEncodingName(encoding));
    // Added on its own because the loop lists only what TextEncodingName returns, and the portable
    // name of this encoding comes from another function.
    names.emplace_back(PortableEncodingName(TextEncoding::Utf16LeBom));
    return names;
}

// Does not return, so a store function can call it after a failed lookup and need no other way
// out. Cipher and digest names are joined by spaces, the other lists by the default comma.
[[noreturn]] void Unknown(std::string_view what, std::string_view value, const std::vector<std::string>& names,
                          std::string_view separator = ", ") {
    throw OptionError{"unknown " + std::string(what) + " '" + std::string(value) + "': " + JoinedNames(names, separator)};
}

// BestReading stands for no mode chosen yet, so any mode set earlier makes this throw, whichever
// option set it. With --list --lines the first call stores ListCandidates and the second finds it
// and is refused.
void SetRepairMode(OperationOptions& options, RepairMode mode) {
    if (options.repair.mode != RepairMode::BestReading) throw OptionError{"--chain, --list and --lines do not go together"};
    options.repair.mode = mode;
}

// Keeps the key as text together with the format it is to be read in. Only the UTF-8 is checked
// here: a bad hex digit or a wrong length is not noticed at this point, unlike with --salt-hex,
// which decodes at once. Text and format must be set together, or a later key option would leave
// its text to be read in an earlier one's format.
void SetKey(OperationOptions& options, std::string_view value, KeyFormat format) {
    options.key = ArgumentText(value, "the key");
    options.keyFormat = format;
}

// Works as SetKey does, for the IV: the text stays undecoded beside its format, and the last of
// the IV options to be stored replaces both.
void SetIv(OperationOptions& options, std::string_view value, KeyFormat format) {
    options.iv = ArgumentText(value, "the iv");
    options.ivFormat = format;
}

// Takes the function that lists the names and not the list itself, so the list is built only when
// the lookup has failed and the message needs it.
void SetDigest(OperationOptions& options, std::string_view value, std::vector<std::string> (*names)()) {
    options.digest = FindDigest(value);
    if (!options.digest) Unknown("algorithm", value, names(), " ");
}

}  // namespace

// Turns an argument's bytes into UTF-16 and a decoding failure into an OptionError, so that it is
// reported as a mistake in the command. The second parameter starts the message: with --key it
// reads "--key is not well-formed UTF-8".
std::u16string ArgumentText(std::string_view bytes, std::string_view what) {
    try {
        return DecodeUtf8(bytes, Utf8Policy::Strict);
    } catch (const EncodingError&) {
        throw OptionError{std::string(what) + " is not well-formed UTF-8"};
    }
}

// Accepts the text only when the number takes up all of it. "128" gives 128, while "128x", "1e4",
// " 128", "+5", the empty string and a number too large for int give nothing. A minus sign is
// read, so "-5" gives -5 and callers must check the range themselves.
std::optional<int> WholeNumber(std::string_view text) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops quietly at the first character that is no digit, so comparing the end
    // pointer is what refuses "128x"; the error code covers empty and overflowing text.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// Sets the same two fields as SetKey, but names --key itself in the error message.
const CommandOption kKeyOption{
    .name = "--key", .value = "TEXT", .help = "the key, as UTF-8 text",
    .store = [](OperationOptions& options, std::string_view value) {
        options.key = ArgumentText(value, "--key");
        options.keyFormat = KeyFormat::Utf8Text;
    }};
const CommandOption kKeySizeOption{
    .name = "--key-size", .value = "BITS", .help = "the AES key size", .defaultValue = "128", .choices = KeySizes,
    .store = [](OperationOptions& options, std::string_view value) {
        // This test has to come first, because the next line takes anything that is neither 128
        // nor 192 as 256.
        if (value != "128" && value != "192" && value != "256") throw OptionError{"--key-size must be 128, 192 or 256"};
        options.aesKeyBits = value == "128" ? 128 : value == "192" ? 192 : 256;
    }};
const CommandOption kLowerOption{
    .name = "--lower", .help = "print the digest in lower case",
    .store = [](OperationOptions& options, std::string_view) { options.lowerCase = true; }};
const CommandOption kMiddle16Option{
    .name = "--16", .help = "print characters 9 to 24 of the digest (the 16-character form)",
    .store = [](OperationOptions& options, std::string_view) { options.middle16 = true; }};

// The choices are kept out of the help because there are dozens of them; the completions still
// offer them.
const CommandOption kChainOption{
    .name = "--chain", .value = "CHAIN",
    .help = "undo this chain, such as utf8-as-gbk (UTF-8 read as GBK), instead of finding the best one",
    .choices = ChainNames, .choicesInHelp = false,
    .store = [](OperationOptions& options, std::string_view value) {
        // Folded to lower case first, so UTF8-as-GBK names the same chain as utf8-as-gbk; the
        // error message quotes the value as it was typed.
        const std::optional<RepairChain> chain = ParseRepairChain(AsciiLowercase(value));
        if (!chain)
            throw OptionError{"unknown chain '" + std::string(value) +
                              "': a chain is WRITTEN-as-READ, such as utf8-as-gbk, or two joined by '+', over "
                              "utf8, gbk, gb18030, big5, cp1252, latin1, sjis, utf16le and utf16be"};
        // Runs once the chain has parsed and before it is stored, so an unknown chain does not
        // claim the mode, and a clash with --list or --lines does not leave a chain behind.
        SetRepairMode(options, RepairMode::UndoChain);
        options.repair.chain = *chain;
    }};
const CommandOption kListOption{
    .name = "--list", .help = "print every candidate as SCORE TAB CHAIN TAB TEXT, one a line",
    .store = [](OperationOptions& options, std::string_view) { SetRepairMode(options, RepairMode::ListCandidates); }};
const CommandOption kLinesOption{
    .name = "--lines", .help = "repair each line on its own",
    .store = [](OperationOptions& options, std::string_view) { SetRepairMode(options, RepairMode::EachLine); }};

const CommandOption kCipherOption{
    .name = "--cipher", .value = "NAME",
    .help = "the cipher and mode; openssl's short names too (aes128 is aes-128-cbc, des3 des-ede3-cbc, sm4 sm4-cbc)",
    .choices = CipherNames,
    .store = [](OperationOptions& options, std::string_view value) {
        // The value goes to the lookup as typed, which also knows openssl's short names.
        // CipherNames, used for the message, gives the table's own names only.
        options.cipher = FindCipher(value);
        if (!options.cipher) Unknown("cipher", value, CipherNames(), " ");
    }};
const CommandOption kKeyHexOption{
    .name = "--key-hex", .value = "HEX", .help = "the key as hex",
    .store = [](OperationOptions& options, std::string_view value) { SetKey(options, value, KeyFormat::Hex); }};
const CommandOption kKeyBase64Option{
    .name = "--key-base64", .value = "B64", .help = "the key as Base64",
    .store = [](OperationOptions& options, std::string_view value) { SetKey(options, value, KeyFormat::Base64); }};
const CommandOption kKeyGbkOption{
    .name = "--key-gbk", .value = "TEXT", .help = "the key as the GBK bytes of TEXT",
    .store = [](OperationOptions& options, std::string_view value) { SetKey(options, value, KeyFormat::GbkText); }};
const CommandOption kZeroFillKeyOption{
    .name = "--zero-fill-key", .help = "fill a short key with zero bytes (otherwise a key of the wrong length is an error)",
    .store = [](OperationOptions& options, std::string_view) { options.zeroFillKey = true; }};
const CommandOption kIvOption{
    .name = "--iv", .value = "TEXT", .help = "the IV as UTF-8 text (GCM: 12 bytes as a rule)",
    .store = [](OperationOptions& options, std::string_view value) { SetIv(options, value, KeyFormat::Utf8Text); }};
const CommandOption kIvHexOption{
    .name = "--iv-hex", .value = "HEX", .help = "the IV as hex",
    .store = [](OperationOptions& options, std::string_view value) { SetIv(options, value, KeyFormat::Hex); }};
const CommandOption kIvBase64Option{
    .name = "--iv-base64", .value = "B64", .help = "the IV as Base64",
    .store = [](OperationOptions& options, std::string_view value) { SetIv(options, value, KeyFormat::Base64); }};
const CommandOption kIvGbkOption{
    .name = "--iv-gbk", .value = "TEXT", .help = "the IV as the GBK bytes of TEXT",
    .store = [](OperationOptions& options, std::string_view value) { SetIv(options, value, KeyFormat::GbkText); }};
const CommandOption kAadHexOption{
    .name = "--aad-hex", .value = "HEX", .help = "GCM, CCM, ChaCha20-Poly1305: additional authenticated data, as hex",
    .store = [](OperationOptions& options, std::string_view value) {
        // Decoded while the option is being stored, so bad hex is a usage error found before any
        // work starts. DecodeKeyMaterial reports through OperationError, which is rethrown as
        // OptionError with the same text; the OptionError that ArgumentText may throw is another
        // type and passes this handler untouched.
        try {
            options.aad = DecodeKeyMaterial(ArgumentText(value, "--aad-hex"), KeyFormat::Hex, "aad");
        } catch (const OperationError& error) {
            throw OptionError{error.what()};
        }
    }};
const CommandOption kAadTextOption{
    .name = "--aad", .value = "TEXT", .help = "GCM, CCM, ChaCha20-Poly1305: additional authenticated data, the UTF-8 bytes of TEXT",
    .store = [](OperationOptions& options, std::string_view value) {
        ArgumentText(value, "--aad");  // well-formed UTF-8, taken as its bytes
        // Writes the field that --aad-hex writes too, so the later of the two replaces the earlier
        // and they are not joined.
        options.aad = std::string(value);
    }};
const CommandOption kTagLengthOption{
    .name = "--tag-length", .value = "BITS",
    .help = "GCM and CCM: the tag's length, a multiple of 8 from 32 to 128 (CCM: of 16), as Java's GCMParameterSpec(BITS, iv)",
    .defaultValue = "128",
    .store = [](OperationOptions& options, std::string_view value) {
        const std::optional<int> bits = WholeNumber(value);
        // Refuses what is no whole number, is out of range or is not a whole count of bytes: 100
        // fails because 100 % 8 is 4. CCM's narrower rule, multiples of 16, is not tested here, as
        // this function does not look at the cipher; 40 passes.
        if (!bits || *bits < 32 || *bits > 128 || *bits % 8 != 0)
            throw OptionError{"--tag-length must be a multiple of 8 from 32 to 128"};
        // The option counts bits and the field bytes, so 96 is stored as 12. The range test above
        // keeps the result within 4 to 16.
        options.tagBytes = static_cast<size_t>(*bits / 8);
    }};
// The default is a phrase for the help and not a value that is stored: without this option the
// padding stays unset, which leaves the choice by cipher mode to the code that reads the options.
const CommandOption kPaddingOption{
    .name = "--padding", .value = "NAME",
    .help = "the padding: ECB and CBC pad with pkcs7 unless told; stream modes pad only when told (CryptoJS pads CTR, CFB and OFB with pkcs7 unless given NoPadding); authenticated modes take none. BouncyCastle's ZeroBytePadding, unlike zero, adds a block of zeros to a whole block", .defaultValue = "pkcs7 for ECB and CBC, none for the rest",
    .choices = PaddingNames,
    .store = [](OperationOptions& options, std::string_view value) {
        // Folded to lower case before the lookup, so PKCS7 and pkcs7 are the same name.
        options.padding = PaddingByName(AsciiLowercase(value));
        if (!options.padding) throw OptionError{"unknown padding '" + std::string(value) + "': pkcs7 (pkcs5), zero, x923, iso7816, iso10126, none"};
    }};
const CommandOption kPassphraseOption{
    .name = "--passphrase", .value = "P",
    .help = "the OpenSSL \"Salted__\" form with EVP_BytesToKey/MD5, as CryptoJS.AES.encrypt(text, passphrase) and openssl enc -md md5",
    .store = [](OperationOptions& options, std::string_view value) { options.passphrase = ArgumentText(value, "--passphrase"); }};
const CommandOption kPbkdf2Option{
    .name = "--pbkdf2", .help = "with --passphrase: PBKDF2-SHA256, 10000 iterations, as openssl enc -pbkdf2",
    .store = [](OperationOptions& options, std::string_view) { options.pbkdf2 = true; }};
const CommandOption kPassphraseDigestOption{
    .name = "--md", .value = "NAME",
    .help = "with --passphrase: the digest of the derivation, as openssl enc -md (openssl 3 derives with sha256 "
            "unless told)",
    .defaultValue = "md5, or sha256 with PBKDF2", .choices = HmacDigestNames,
    .store = [](OperationOptions& options, std::string_view value) {
        // Stored before it is tested, which does no harm as the failing path throws. The null test
        // must stand first in the condition, since the second test dereferences the pointer. A
        // digest that exists but has no hash() is refused with the same message as an unknown one.
        options.passphraseDigest = FindDigest(value);
        if (!options.passphraseDigest || !options.passphraseDigest->hash())
            Unknown("digest", value, HmacDigestNames(), " ");
    }};
// Stores the count alone and does not touch the pbkdf2 flag, so whatever reads the options has to
// take a count by itself as a request for PBKDF2, as the help says.
const CommandOption kIterationsOption{
    .name = "--iter", .value = "N", .help = "with --passphrase: PBKDF2 with N iterations, as openssl enc -iter",
    .store = [](OperationOptions& options, std::string_view value) {
        const std::optional<int> count = WholeNumber(value);
        // Zero and negative counts parse as whole numbers, so they need the second test; "1e4"
        // already fails in WholeNumber.
        if (!count || *count < 1) throw OptionError{"--iter needs a whole number of iterations, 1 or more"};
        options.iterations = *count;
    }};
const CommandOption kSaltHexOption{
    .name = "--salt-hex", .value = "HEX",
    .help = "with --passphrase: this 8-byte salt, and no \"Salted__\" header, as openssl enc -S writes it",
    .store = [](OperationOptions& options, std::string_view value) {
        try {
            // Decoded at once, as with --aad-hex, because the length can only be judged on the
            // bytes.
            options.salt = DecodeKeyMaterial(ArgumentText(value, "--salt-hex"), KeyFormat::Hex, "salt");
        } catch (const OperationError& error) {
            throw OptionError{error.what()};
        }
        // Counts decoded bytes and not characters: 16 hex digits make 8 bytes and pass, 14 make 7
        // and are refused. A salt of any other length would not fit the eight-byte salt of the
        // OpenSSL format.
        if (options.salt->size() != kSaltBytes) throw OptionError{"--salt-hex needs 8 bytes (16 hex digits)"};
    }};
const CommandOption kNoSaltOption{
    .name = "--nosalt", .help = "with --passphrase: no salt and no header, as openssl enc -nosalt",
    .store = [](OperationOptions& options, std::string_view) { options.noSalt = true; }};
const CommandOption kPrintKeyOption{
    .name = "--print-key", .help = "print the salt, key and IV the passphrase gives, and encrypt nothing, as openssl enc -P",
    .store = [](OperationOptions& options, std::string_view) { options.printKey = true; }};
std::vector<std::string> PlaintextForms() { return {"text", "raw", "hex", "base64"}; }
const CommandOption kPlainOption{
    .name = "--plain", .value = "FORMAT",
    .help = "the plaintext: text in --charset, raw bytes as they are (a Java byte[], a compressed body), or their "
            "hex or Base64",
    .defaultValue = "text", .choices = PlaintextForms,
    .store = [](OperationOptions& options, std::string_view value) {
        // The folded copy is only for comparing, so RAW works like raw; the message quotes the
        // value as typed.
        const std::string folded = AsciiLowercase(value);
        if (folded == "text") options.plaintext = PlaintextForm::Text;
        else if (folded == "raw") options.plaintext = PlaintextForm::Raw;
        else if (folded == "hex") options.plaintext = PlaintextForm::Hex;
        else if (folded == "base64") options.plaintext = PlaintextForm::Base64;
        else throw OptionError{"unknown plaintext form '" + std::string(value) + "': text, raw, hex or base64"};
    }};
// One of two options called --charset. This one takes only UTF-8 and GBK and fills
// options.charset; the next fills options.bytesEncoding and takes any encoding detect names. A
// command should list just one of them, the one whose field its code reads.
const CommandOption kCharsetOption{
    .name = "--charset", .value = "NAME", .help = "the bytes of the text", .defaultValue = "utf-8", .choices = CharsetNames,
    .store = [](OperationOptions& options, std::string_view value) {
        const std::string folded = AsciiLowercase(value);
        if (folded == "utf-8" || folded == "utf8") options.charset = TextEncoding::Utf8;
        else if (folded == "gbk") options.charset = TextEncoding::Gbk;
        else throw OptionError{"unknown charset '" + std::string(value) + "': utf-8 or gbk"};
    }};
const CommandOption kBytesCharsetOption{
    .name = "--charset", .value = "NAME", .help = "the encoding of the bytes, any name detect prints",
    .defaultValue = "UTF-8", .choices = SourceEncodingNames,
    .store = [](OperationOptions& options, std::string_view value) {
        // The result is empty for an unknown name, which the next line turns into an error listing
        // the names. It is not folded here, because the lookup takes names in any case.
        options.bytesEncoding = TextEncodingFromName(value);
        if (!options.bytesEncoding) Unknown("charset", value, SourceEncodingNames());
    }};
const CommandOption kOutputOption{
    .name = "--output", .value = "FORMAT", .help = "how the bytes are written (HEX: upper-case hex)",
    .defaultValue = "base64 for encrypt, hex for digests", .choices = OutputNames,
    .store = [](OperationOptions& options, std::string_view value) {
        // Case carries meaning for hex, so hex and HEX are compared exactly and a mixed form such
        // as Hex is refused. The Base64 names have no such pair and are folded, so BASE64 is
        // accepted.
        if (value == "hex") options.binaryOutput = BinaryTextFormat::LowerHex;
        else if (value == "HEX") options.binaryOutput = BinaryTextFormat::UpperHex;
        else if (AsciiLowercase(value) == "base64") options.binaryOutput = BinaryTextFormat::Base64;
        else if (AsciiLowercase(value) == "base64url") options.binaryOutput = BinaryTextFormat::Base64Url;
        else throw OptionError{"unknown output '" + std::string(value) + "': hex, HEX, base64 or base64url"};
    }};
const CommandOption kInputOption{
    .name = "--input", .value = "FORMAT",
    .help = "decrypt: the ciphertext is hex or base64 (default: the one it is); digests: digest the bytes the text writes",
    .choices = InputNames,
    .store = [](OperationOptions& options, std::string_view value) {
        // Leaves binaryInput unset when the option is absent, and that is how the default in the
        // help, working out which form the text is in, can be told from an explicit choice.
        const std::string folded = AsciiLowercase(value);
        if (folded == "hex") options.binaryInput = BinaryTextInput::Hex;
        else if (folded == "base64") options.binaryInput = BinaryTextInput::Base64;
        else throw OptionError{"unknown input '" + std::string(value) + "': hex or base64"};
    }};
const CommandOption kListPaddingsOption{
    .name = "--list-paddings", .help = "name the paddings the last block satisfies, for ECB and CBC (pkcs7 zero none...)",
    .store = [](OperationOptions& options, std::string_view) { options.listPaddings = true; }};
const CommandOption kAlgorithmOption{
    .name = "--algorithm", .value = "NAME", .help = "the hash", .choices = DigestNames,
    .store = [](OperationOptions& options, std::string_view value) { SetDigest(options, value, DigestNames); }};
// Shares its name and its field with the option above and differs in the digests it offers, so a
// command lists the one that suits it and not both.
const CommandOption kHmacAlgorithmOption{
    .name = "--algorithm", .value = "NAME", .help = "the hash under the HMAC", .choices = HmacDigestNames,
    .store = [](OperationOptions& options, std::string_view value) { SetDigest(options, value, HmacDigestNames); }};
const CommandOption kCheckOption{
    .name = "--check",
    .help = "verify the DIGEST  FILE lines of the FILEs given, as sha256sum -c does, and the tagged lines of "
            "sha256sum --tag and openssl dgst",
    .store = [](OperationOptions& options, std::string_view) { options.checkDigests = true; }};

const CommandOption kTagOption{
    .name = "--tag", .help = "write SHA256 (FILE) = DIGEST lines for FILEs, as sha256sum --tag does",
    .store = [](OperationOptions& options, std::string_view) { options.taggedDigests = true; }};

const CommandOption kConfigOption{
    .name = "--config", .value = "NAME", .help = "the OpenCC configuration, as opencc -c NAME.json takes it",
    .defaultValue = "s2t", .choices = PhraseConfigurations,
    .store = [](OperationOptions& options, std::string_view value) {
        const std::string folded = AsciiLowercase(value);
        // Checked here so that a misspelt name fails as a usage error, with the known names
        // listed, and not later when the configuration is needed.
        if (!IsPhraseConfiguration(folded))
            throw OptionError{"unknown configuration '" + std::string(value) + "': one of " + JoinedNames(PhraseConfigurations(), ", ")};
        // The folded name is stored and not the typed one, because that is the spelling just
        // checked: S2T is kept as s2t.
        options.phraseConfiguration = folded;
    }};
// Stores the file name without opening the file, so a missing or malformed dictionary is not
// noticed at this point. The pinyin --dict below does the same, and its file is read when the
// transform is made.
const CommandOption kPhraseDictionaryOption{
    .name = "--dict", .value = "FILE", .help = "a user dictionary, TERM TAB REPLACEMENT a line; its terms win over OpenCC's",
    .store = [](OperationOptions& options, std::string_view value) { options.userDictionary = std::string(value); }};
const CommandOption kPinyinDictionaryOption{
    .name = "--dict", .value = "FILE", .help = "a user dictionary, WORD READING... a line; its words win",
    .store = [](OperationOptions& options, std::string_view value) { options.userDictionary = std::string(value); }};
const CommandOption kAllPunctuationOption{
    .name = "--all-punctuation", .help = "Chinese punctuation to ASCII too (，。、；：？！“”‘’（）【】《》 stay by default)",
    .store = [](OperationOptions& options, std::string_view) { options.allPunctuation = true; }};
const CommandOption kToneOption{
    .name = "--tone", .value = "STYLE", .help = "how tones are written", .defaultValue = "marks", .choices = ToneNames,
    .store = [](OperationOptions& options, std::string_view value) {
        const std::string folded = AsciiLowercase(value);
        // Must be a reference: with plain auto the branches below would set a local copy and the
        // option would have no effect.
        auto& tone = options.pinyin.style.tone;
        if (folded == "marks") tone = ToneStyle::Marks;
        else if (folded == "numbers") tone = ToneStyle::Numbers;
        else if (folded == "none") tone = ToneStyle::None;
        else throw OptionError{"--tone must be marks, numbers or none"};
    }};
const CommandOption kStyleOption{
    .name = "--style", .value = "STYLE", .help = "which part of each syllable", .defaultValue = "full", .choices = StyleNames,
    .store = [](OperationOptions& options, std::string_view value) {
        const std::string folded = AsciiLowercase(value);
        // The parts exclude one another, so a second --style replaces the first. Tone and umlaut
        // are separate fields of the same style and keep their values.
        auto& part = options.pinyin.style.part;
        if (folded == "full") part = SyllablePart::Full;
        else if (folded == "initials") part = SyllablePart::Initials;
        else if (folded == "finals") part = SyllablePart::Finals;
        else if (folded == "zhuyin") part = SyllablePart::Zhuyin;
        else throw OptionError{"--style must be full, initials, finals or zhuyin"};
    }};
const CommandOption kUmlautOption{
    .name = "--umlaut", .value = "FORM", .help = "how ü is written without tone marks (tone marks always write ü)",
    .defaultValue = "ü", .choices = UmlautNames,
    .store = [](OperationOptions& options, std::string_view value) {
        auto& umlaut = options.pinyin.style.umlaut;
        // Compared as typed, since ASCII folding would do nothing for ü. The capital V is
        // therefore allowed by name, while "U:" is refused.
        if (value == "ü") umlaut = UmlautStyle::Umlaut;
        else if (value == "v" || value == "V") umlaut = UmlautStyle::V;
        else if (value == "u:") umlaut = UmlautStyle::UColon;
        else throw OptionError{"--umlaut must be ü, v or u:"};
    }};
// The empty string is accepted, and then nothing goes between the readings; the only check is for
// well-formed UTF-8.
const CommandOption kSeparatorOption{
    .name = "--separator", .value = "S", .help = "what goes between readings", .defaultValue = "a space",
    .store = [](OperationOptions& options, std::string_view value) { options.pinyin.separator = ArgumentText(value, "--separator"); }};
const CommandOption kAnnotateOption{
    .name = "--annotate", .help = "each character followed by its reading, 中(zhōng)",
    .store = [](OperationOptions& options, std::string_view) { options.pinyin.annotate = true; }};
const CommandOption kHeteronymsOption{
    .name = "--heteronyms", .help = "every reading, the chosen one first, joined by ','",
    .store = [](OperationOptions& options, std::string_view) { options.pinyin.heteronyms = true; }};
const CommandOption kToneChangeOption{
    .name = "--tone-change", .help = "the tone change of 一 and 不 (一定 yídìng)",
    .store = [](OperationOptions& options, std::string_view) { options.pinyin.toneChange = true; }};
const CommandOption kSurnameOption{
    .name = "--surname", .help = "each run of characters is a name, surname first",
    .store = [](OperationOptions& options, std::string_view) { options.pinyin.surname = true; }};

const CommandOption kVerboseDetectionOption{
    .name = "--verbose",
    .help = "FILE: ENCODING (CONFIDENCE, EXACT READING) for every file, the exact reading where the name leaves "
            "out a byte-order mark (UTF-16LE-BOM for UTF-16)",
    .store = [](OperationOptions& options, std::string_view) { options.verboseDetection = true; }};
// An unset from field means that the encoding is to be detected; the default shown in the help is
// a word for the reader and not a name the option looks up.
const CommandOption kFromOption{
    .name = "--from", .value = "ENCODING", .help = "the encoding to read, any name detect prints", .defaultValue = "detected",
    .choices = SourceEncodingNames,
    .store = [](OperationOptions& options, std::string_view value) {
        options.fileConversion.from = TextEncodingFromName(value);
        if (!options.fileConversion.from) Unknown("encoding", value, SourceEncodingNames());
    }};
const CommandOption kAllowPrivateUseOption{
    .name = "--allow-private-use",
    .help = "write a code page's user-defined codes as the private-use characters they read as (refused by default: no font shows them)",
    .store = [](OperationOptions& options, std::string_view) { options.fileConversion.allowPrivateUse = true; }};
const CommandOption kBackupOption{
    .name = "--backup", .value = "SUFFIX", .help = "keep each original as FILE plus SUFFIX (never replacing a file of that name)",
    .store = [](OperationOptions& options, std::string_view value) {
        // The suffix is added to the file's name, so it is checked before it is stored. An empty
        // field means that no suffix was given, which --backup-numbered relies on.
        if (!IsBackupSuffix(value)) throw OptionError{"--backup needs a suffix such as .orig"};
        options.fileConversion.backupSuffix = std::string(value);
    }};
const CommandOption kBackupNumberedOption{
    .name = "--backup-numbered",
    .help = "number the backups, FILE SUFFIX.1, .2... past the highest there (SUFFIX: --backup's, else .orig)",
    .store = [](OperationOptions& options, std::string_view) {
        auto& conversion = options.fileConversion;
        conversion.numberedBackups = true;
        // Fills in .orig only when no suffix is there, so the order of the two options does not
        // matter. With --backup .bak first, .bak is kept; with --backup-numbered first, .orig is
        // set and then overwritten by .bak.
        if (conversion.backupSuffix.empty()) conversion.backupSuffix = ".orig";
    }};
// Writing in place keeps the file that the other names point to, whereas putting a new file under
// this name would leave them with the old contents. It also overwrites the original as it goes,
// hence the backup beforehand.
const CommandOption kKeepHardLinksOption{
    .name = "--keep-hard-links",
    .help = "rewrite a file with several hard links in place, with a backup made first (default: refuse it)",
    .store = [](OperationOptions& options, std::string_view) { options.fileConversion.keepHardLinks = true; }};
const CommandOption kDryRunOption{
    .name = "--dry-run", .help = "say what would be done, and change nothing",
    .store = [](OperationOptions& options, std::string_view) { options.fileConversion.dryRun = true; }};

}  // namespace marvessa::operations
