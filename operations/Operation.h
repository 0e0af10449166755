#pragma once

#include "ciphers/BlockPadding.h"
#include "ciphers/KeyMaterial.h"
#include "ciphers/StandardCipher.h"
#include "ciphers/StandardCipherText.h"
#include "chinese/PinyinConverter.h"
#include "common/Errors.h"
#include "common/TextTransform.h"
#include "operations/CommandOption.h"
#include "digests/StandardDigest.h"
#include "encodings/BinaryText.h"
#include "files/FileConversion.h"
#include "publickey/KeyGeneration.h"
#include "publickey/PublicKeyText.h"
#include "repair/MojibakeRepairTransform.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace marvessa {

// SM2 and RSA: keygen, pk-encrypt, pk-decrypt, sign and verify.
struct PublicKeyOptions {
    std::optional<KeyAlgorithm> algorithm;
    // The keys as given: the key itself in any of its forms, or @FILE.
    std::optional<std::string> publicKey;
    std::optional<std::string> privateKey;
    PublicKeyCipherOptions cipher;
    std::optional<std::string> rsaPadding;  // checked by the command that takes it
    std::optional<std::string> userId;
    std::optional<SignatureFormat> signatureFormat;
    std::optional<std::string> signature;  // verify: as hex or Base64
    int rsaBits = kDefaultRsaBits;
    std::optional<KeyTextFormat> keyFormat;
    std::string privateOut, publicOut;  // keygen: the files, if any
    bool force = false;                  // keygen: replace them
    bool verbose = false;                // say what key form was read
    bool listFormats = false;            // pk-decrypt
};

// What an operation may take besides its text; each operation says which of
// these apply to it (Operation::accepts) and ignores the rest.
struct OperationOptions {
    std::optional<std::u16string> key;  // none: the operation's default key
    int aesKeyBits = 128;
    bool lowerCase = false;
    bool middle16 = false;
    MojibakeRepairMode repair;
    // The standard ciphers and digests (encrypt, decrypt, hash, hmac). The
    // key is `key` above, read in keyFormat.
    KeyFormat keyFormat = KeyFormat::Utf8Text;
    bool zeroFillKey = false;  // a short key filled with zeros, only when asked
    const CipherAlgorithm* cipher = nullptr;
    std::optional<std::u16string> iv;
    KeyFormat ivFormat = KeyFormat::Utf8Text;
    std::string aad;                  // raw bytes, gcm only
    std::optional<size_t> tagBytes;   // gcm only: 16 unless given
    std::optional<Padding> padding;   // none given: pkcs7 for ECB and CBC, else none
    std::optional<std::u16string> passphrase;  // the "Salted__" format
    bool pbkdf2 = false;
    // How the passphrase becomes the key, as openssl enc's -md, -iter, -S and
    // -nosalt say it, and -P: the derived key and IV printed, nothing encrypted.
    const DigestAlgorithm* passphraseDigest = nullptr;
    std::optional<int> iterations;  // PBKDF2, which it implies
    std::optional<std::string> salt;
    bool noSalt = false;
    bool printKey = false;
    bool listPaddings = false;  // decrypt: name the paddings the plaintext satisfies instead
    TextEncoding charset = TextEncoding::Utf8;  // encrypt, decrypt, hash: UTF-8 or GBK
    PlaintextForm plaintext = PlaintextForm::Text;  // encrypt, decrypt
    // Base64, URL and %XX encodings: the encoding of the bytes (none: UTF-8).
    std::optional<TextEncoding> bytesEncoding;
    std::optional<BinaryTextFormat> binaryOutput;  // default: base64 for ciphertext, hex for digests
    std::optional<BinaryTextInput> binaryInput;    // decrypt: recognised; digests: the text itself
    const DigestAlgorithm* digest = nullptr;
    bool checkDigests = false;  // hash: FILE arguments are lists to verify
    bool taggedDigests = false;  // hash: "SHA256 (FILE) = DIGEST" lines for files
    bool verboseDetection = false;  // detect: the confidence and exact reading always
    std::string phraseConfiguration = "s2t";      // an OpenCC configuration name
    std::optional<std::string> userDictionary;  // zh-convert, pinyin: the user dictionary's file
    bool allPunctuation = false;                 // to-halfwidth: Chinese punctuation too
    // pinyin: the style and options (its user dictionary is userDictionary).
    PinyinOptions pinyin;
    // to-utf8: the encoding to read (none: detected), the backup, a dry run.
    FileConversionOptions fileConversion;
    PublicKeyOptions publicKey;
};

// How the overview of the command line groups the commands.
enum class CommandFamily {
    Toolbox,       // the transforms of the window's first tabs
    Cryptography,  // standard ciphers, hashes and HMACs
    PublicKey,     // SM2 and RSA
    ChineseText,   // conversions and readings of Chinese text
    Files,         // the encodings of files
};

// When the output of an operation may leave the program.
enum class OutputTiming {
    // As the text comes in: the operation cannot fail once it has started.
    Streamed,
    // Only once the whole text has gone through: a failure must leave
    // nothing, or (digests) there is no output before the end anyway.
    HeldUntilSuccess,
    // The output depends on the whole text at once (reversal).
    WholeText,
};

// Receives the UTF-8 output of a whole-text operation a piece at a time.
using Utf8Sink = std::function<void(std::string_view)>;

// The streams of a command that works on files named on the command line.
struct CommandStreams {
    std::istream& in;  // standard input, for the file "-"
    std::ostream& out;
    std::ostream& err;
};

// One operation of the toolbox, shared by the window's buttons and the
// command line's commands. Rows are written with designated initializers;
// what a row leaves out takes the defaults below.
struct Operation {
    std::string_view name;  // the command name of marvessa-cli
    std::string_view summary;
    // The options the command line offers it (every one stores into
    // OperationOptions), and its group in the overview.
    CommandOptions options;
    CommandFamily family = CommandFamily::Toolbox;
    std::u16string_view defaultKey;  // the key when none is given (or the command takes none)
    bool rejectsEmptyText = false;
    OutputTiming output = OutputTiming::Streamed;
    // An operation that can fail only under some options: the timing for
    // the given options (the key already defaulted), in place of `output`.
    OutputTiming (*outputFor)(const OperationOptions&) = nullptr;
    // True when the output under these options is bytes as they are (decrypt
    // --plain raw): the command line then adds no newline after it, which
    // would be one byte more of the plaintext.
    bool (*writesBytesFor)(const OperationOptions&) = nullptr;
    // The incremental transform, for the given options (the key already
    // defaulted).
    std::unique_ptr<TextTransform> (*make)(const OperationOptions&) = nullptr;
    // WholeText operations only: the UTF-8 output for a text given as
    // well-formed UTF-8, written a piece at a time so that it is never held
    // twice.
    void (*runOnUtf8)(std::string_view utf8, const Utf8Sink& sink) = nullptr;
    // Operations that also take FILE arguments on the command line (and no
    // --text): runs on them and answers the exit status, or nothing when there
    // are none and standard input is to go through the transform as usual.
    std::optional<int> (*runOnFiles)(std::span<const std::string> paths,
                                     const OperationOptions& options,
                                     CommandStreams streams) = nullptr;

    // What the command line says on standard error before the run (such as
    // --verbose's account of the key it read); empty for nothing.
    std::string (*notice)(const OperationOptions& options) = nullptr;

    // Whether the command line offers the option, by its name ("--key").
    bool takes(std::string_view option) const;
};

// "内容不可为空.": the text of an operation that needs one was empty. The
// window shows it as a message, not as an error.
class EmptyTextError : public OperationError {
  public:
    EmptyTextError();
};

// The options with the key defaulted; throws EmptyTextError when the
// operation needs a text and has none.
OperationOptions ResolveOptions(const Operation& operation, OperationOptions options);
void CheckText(const Operation& operation, bool textIsEmpty);

// The transform of an operation with its options resolved.
std::unique_ptr<TextTransform> MakeTransform(const Operation& operation,
                                             const OperationOptions& options);

// When the output of an operation under these options may leave the program.
OutputTiming OutputTimingOf(const Operation& operation, const OperationOptions& options);

// The whole-text result: what the window's buttons show.
std::u16string RunOperation(const Operation& operation, std::u16string_view text,
                            const OperationOptions& options = {});

// Every operation in the order the command line lists them, and one by name.
std::span<const Operation* const> AllOperations();
const Operation* FindOperation(std::string_view name);

// Factories for the rows of operations whose transform takes no option.
template <class Transform>
std::unique_ptr<TextTransform> MakeDefault(const OperationOptions&) {
    return std::make_unique<Transform>();
}

// Adapts a whole-text function: keeps the text until the end.
class WholeTextTransform final : public TextTransform {
  public:
    using Function = std::function<std::u16string(std::u16string_view)>;
    explicit WholeTextTransform(Function function) : function_(std::move(function)) {}

    void feed(std::u16string_view units, std::u16string&) override { text_ += units; }
    void finish(std::u16string& out) override { out += function_(text_); }

  private:
    Function function_;
    std::u16string text_;
};

template <std::u16string (*Function)(std::u16string_view)>
std::unique_ptr<TextTransform> MakeWholeTextTransform(const OperationOptions&) {
    return std::make_unique<WholeTextTransform>(Function);
}

}  // namespace marvessa
