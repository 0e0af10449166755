#include "cli/Cli.h"

#include "chinese/PhraseConfiguration.h"
#include "cli/Output.h"
#include "common/Errors.h"
#include "common/Utf8.h"
#include "common/Utf8Validator.h"
#include "common/Version.h"
#include "operations/Operation.h"
#include "repair/RepairChain.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace marvessa::cli {
namespace {

// Standard input is read, transformed and written a block at a time, so that
// memory stays bounded whatever the size of the input.
constexpr size_t kBlockSize = 1 << 18;
// Output held back until an operation that can fail has succeeded stays in
// memory up to this size, then goes to a temporary file.
constexpr size_t kHeldInMemory = 32 << 20;

struct UsageError {
    std::string message;
};

std::u16string DecodeArgument(std::string_view bytes, std::string_view what) {
    try {
        return DecodeUtf8(bytes, Utf8Policy::Strict);
    } catch (const EncodingError&) {
        throw UsageError{std::string(what) + " is not well-formed UTF-8"};
    }
}

struct Parsed {
    const Operation* operation = nullptr;
    std::optional<std::string> text;
    OperationOptions options;
    bool noNewline = false;
    std::vector<std::string> files;  // for operations that take FILE arguments
};

void SetRepairMode(Parsed& parsed, RepairMode mode) {
    if (parsed.options.repair.mode != RepairMode::BestReading)
        throw UsageError{"--chain, --list and --lines do not go together"};
    parsed.options.repair.mode = mode;
}

std::string CipherNames() {
    std::string names;
    for (const CipherAlgorithm& algorithm : AllCiphers()) names += (names.empty() ? "" : " ") + std::string(algorithm.name);
    return names;
}

std::string DigestNames() {
    std::string names;
    for (const DigestAlgorithm& algorithm : AllDigests()) names += (names.empty() ? "" : " ") + std::string(algorithm.name);
    return names;
}

void SetKey(Parsed& parsed, const std::string& value, KeyFormat format) {
    parsed.options.key = DecodeArgument(value, "the key");
    parsed.options.keyFormat = format;
}

void SetIv(Parsed& parsed, const std::string& value, KeyFormat format) {
    parsed.options.iv = DecodeArgument(value, "the iv");
    parsed.options.ivFormat = format;
}

// One flag of the command line: its name, the value it takes (empty: none),
// the kind of option that commands must accept to take it (none: every
// command), where its value goes, and its line in the usage.
struct Flag {
    std::string_view name;
    std::string_view value;
    std::optional<OptionKind> kind;
    void (*store)(Parsed& parsed, const std::string& value);
    std::string_view help;
};

constexpr Flag kFlags[] = {
    {"--text", "TEXT", std::nullopt,
     [](Parsed& parsed, const std::string& value) { parsed.text = value; },
     "the input text (default: standard input)"},
    {"--key", "TEXT", OptionKind::Key,
     [](Parsed& parsed, const std::string& value) {
         parsed.options.key = DecodeArgument(value, "--key");
         parsed.options.keyFormat = KeyFormat::Utf8Text;
     },
     "the key of a cipher command"},
    {"--key-size", "BITS", OptionKind::AesKeySize,
     [](Parsed& parsed, const std::string& value) {
         if (value != "128" && value != "192" && value != "256")
             throw UsageError{"--key-size must be 128, 192 or 256"};
         parsed.options.aesKeyBits = std::stoi(value);
     },
     "AES key size: 128 (default), 192 or 256"},
    {"--lower", "", OptionKind::LowerCase,
     [](Parsed& parsed, const std::string&) { parsed.options.lowerCase = true; },
     "digests: print the lower-case form"},
    {"--16", "", OptionKind::Middle16,
     [](Parsed& parsed, const std::string&) { parsed.options.middle16 = true; },
     "md5, md4: print characters 9 to 24 of the digest"},
    {"--chain", "CHAIN", OptionKind::RepairChain,
     [](Parsed& parsed, const std::string& value) {
         const std::optional<RepairChain> chain = ParseRepairChain(value);
         if (!chain)
             throw UsageError{"unknown chain '" + value +
                              "': a chain is WRITTEN-as-READ, such as utf8-as-gbk, or two "
                              "joined by '+', over utf8, gbk, gb18030, big5, cp1252, latin1, "
                              "sjis, utf16le and utf16be"};
         SetRepairMode(parsed, RepairMode::UndoChain);
         parsed.options.repair.chain = *chain;
     },
     "fix-mojibake: undo this chain, such as utf8-as-gbk (UTF-8\n"
     "read as GBK), instead of finding the best one"},
    {"--list", "", OptionKind::RepairList,
     [](Parsed& parsed, const std::string&) { SetRepairMode(parsed, RepairMode::ListCandidates); },
     "fix-mojibake: print every candidate as SCORE TAB CHAIN TAB\n"
     "TEXT, one a line"},
    {"--lines", "", OptionKind::RepairLines,
     [](Parsed& parsed, const std::string&) { SetRepairMode(parsed, RepairMode::EachLine); },
     "fix-mojibake: repair each line on its own"},
    {"--cipher", "NAME", OptionKind::CipherChoice,
     [](Parsed& parsed, const std::string& value) {
         parsed.options.cipher = FindCipher(value);
         if (!parsed.options.cipher) throw UsageError{"unknown cipher '" + value + "': " + CipherNames()};
     },
     "encrypt, decrypt: aes-{128,192,256}-{ecb,cbc,ctr,cfb,cfb8,ofb,gcm},\n"
     "sm4-{ecb,cbc,ctr,cfb,ofb}, des-ede3-{ecb,cbc}, des-ede-{ecb,cbc},\n"
     "des-{ecb,cbc}"},
    {"--key-hex", "HEX", OptionKind::KeyEncoding,
     [](Parsed& parsed, const std::string& value) { SetKey(parsed, value, KeyFormat::Hex); },
     "the key as hex (--key: as UTF-8 text)"},
    {"--key-base64", "B64", OptionKind::KeyEncoding,
     [](Parsed& parsed, const std::string& value) { SetKey(parsed, value, KeyFormat::Base64); },
     "the key as Base64"},
    {"--key-gbk", "TEXT", OptionKind::KeyEncoding,
     [](Parsed& parsed, const std::string& value) { SetKey(parsed, value, KeyFormat::GbkText); },
     "the key as the GBK bytes of TEXT"},
    {"--zero-fill-key", "", OptionKind::KeyEncoding,
     [](Parsed& parsed, const std::string&) { parsed.options.zeroFillKey = true; },
     "encrypt, decrypt: fill a short key with zero bytes\n"
     "(otherwise a key of the wrong length is an error)"},
    {"--iv", "TEXT", OptionKind::CipherChoice,
     [](Parsed& parsed, const std::string& value) { SetIv(parsed, value, KeyFormat::Utf8Text); },
     "the IV as UTF-8 text (GCM: 12 bytes as a rule)"},
    {"--iv-hex", "HEX", OptionKind::CipherChoice,
     [](Parsed& parsed, const std::string& value) { SetIv(parsed, value, KeyFormat::Hex); },
     "the IV as hex"},
    {"--iv-base64", "B64", OptionKind::CipherChoice,
     [](Parsed& parsed, const std::string& value) { SetIv(parsed, value, KeyFormat::Base64); },
     "the IV as Base64"},
    {"--iv-gbk", "TEXT", OptionKind::CipherChoice,
     [](Parsed& parsed, const std::string& value) { SetIv(parsed, value, KeyFormat::GbkText); },
     "the IV as the GBK bytes of TEXT"},
    {"--aad-hex", "HEX", OptionKind::CipherChoice,
     [](Parsed& parsed, const std::string& value) {
         parsed.options.aad = DecodeKeyMaterial(DecodeArgument(value, "--aad-hex"), KeyFormat::Hex, "aad");
     },
     "GCM: additional authenticated data, as hex"},
    {"--padding", "NAME", OptionKind::CipherChoice,
     [](Parsed& parsed, const std::string& value) {
         parsed.options.padding = PaddingByName(value);
         if (!parsed.options.padding)
             throw UsageError{"unknown padding '" + value + "': pkcs7 (pkcs5), zero, x923, iso7816, iso10126, none"};
     },
     "pkcs7 (default for ECB and CBC), zero, x923, iso7816,\n"
     "iso10126 or none (stream modes and GCM take none)"},
    {"--passphrase", "P", OptionKind::CipherChoice,
     [](Parsed& parsed, const std::string& value) {
         parsed.options.passphrase = DecodeArgument(value, "--passphrase");
     },
     "the OpenSSL \"Salted__\" form with EVP_BytesToKey/MD5, as\n"
     "CryptoJS.AES.encrypt(text, passphrase) and openssl enc -md md5"},
    {"--pbkdf2", "", OptionKind::CipherChoice,
     [](Parsed& parsed, const std::string&) { parsed.options.pbkdf2 = true; },
     "with --passphrase: PBKDF2-SHA256, 10000 iterations, as\n"
     "openssl enc -pbkdf2"},
    {"--charset", "NAME", OptionKind::Charset,
     [](Parsed& parsed, const std::string& value) {
         const std::optional<TextCharset> charset = TextCharsetByName(value);
         if (!charset) throw UsageError{"unknown charset '" + value + "': utf-8 or gbk"};
         parsed.options.charset = *charset;
     },
     "the text's bytes: utf-8 (default) or gbk"},
    {"--output", "FORMAT", OptionKind::BinaryOutput,
     [](Parsed& parsed, const std::string& value) {
         if (value == "hex") parsed.options.binaryOutput = BinaryTextFormat::LowerHex;
         else if (value == "HEX") parsed.options.binaryOutput = BinaryTextFormat::UpperHex;
         else if (value == "base64") parsed.options.binaryOutput = BinaryTextFormat::Base64;
         else if (value == "base64url") parsed.options.binaryOutput = BinaryTextFormat::Base64Url;
         else throw UsageError{"unknown output '" + value + "': hex, HEX, base64 or base64url"};
     },
     "hex, HEX, base64 or base64url (encrypt: base64 by\n"
     "default; hash, hmac: hex)"},
    {"--input", "FORMAT", OptionKind::BinaryInput,
     [](Parsed& parsed, const std::string& value) {
         if (value == "hex") parsed.options.binaryInput = BinaryTextInput::Hex;
         else if (value == "base64") parsed.options.binaryInput = BinaryTextInput::Base64;
         else throw UsageError{"unknown input '" + value + "': hex or base64"};
     },
     "decrypt: the ciphertext is hex or base64 (default: the\n"
     "one it is); hash, hmac: digest the bytes the text writes"},
    {"--algorithm", "NAME", OptionKind::DigestChoice,
     [](Parsed& parsed, const std::string& value) {
         parsed.options.digest = FindDigest(value);
         if (!parsed.options.digest) throw UsageError{"unknown algorithm '" + value + "': " + DigestNames()};
     },
     "hash, hmac: md5 sha1 sha224 sha256 sha384 sha512\n"
     "sha512-224 sha512-256 sha3-224 sha3-256 sha3-384 sha3-512\n"
     "sm3 blake2b-512 blake2s-256 crc32 (hash only)"},
    {"--check", "", OptionKind::DigestCheck,
     [](Parsed& parsed, const std::string&) { parsed.options.checkDigests = true; },
     "hash: verify the DIGEST  FILE lines of the FILEs given,\n"
     "as sha256sum -c does"},
    {"--config", "NAME", OptionKind::PhraseConfiguration,
     [](Parsed& parsed, const std::string& value) {
         if (!IsPhraseConfiguration(value)) {
             std::string names;
             for (const std::string_view name : PhraseConfigurationNames())
                 names.append(names.empty() ? "" : ", ").append(name);
             throw UsageError{"unknown configuration '" + value + "': one of " + names};
         }
         parsed.options.phraseConfiguration = value;
     },
     "zh-convert: the OpenCC configuration, as opencc -c NAME.json\n"
     "takes it: s2t (default), t2s, s2tw, tw2s, s2twp, tw2sp, s2hk,\n"
     "hk2s, t2tw, tw2t, t2hk, hk2t, t2jp, jp2t"},
    {"--dict", "FILE", OptionKind::UserDictionary,
     [](Parsed& parsed, const std::string& value) { parsed.options.userDictionary = value; },
     "zh-convert: a user dictionary, TERM TAB REPLACEMENT a line;\n"
     "its terms win over OpenCC's. pinyin: WORD READING... lines"},
    {"--all-punctuation", "", OptionKind::AllPunctuation,
     [](Parsed& parsed, const std::string&) { parsed.options.allPunctuation = true; },
     "to-halfwidth: Chinese punctuation to ASCII too\n"
     "(，。、；：？！“”‘’（）【】《》 stay by default)"},
    {"-n", "", std::nullopt, [](Parsed& parsed, const std::string&) { parsed.noNewline = true; },
     "no newline after the result"},
    {"--tone", "STYLE", OptionKind::Pinyin,
     [](Parsed& parsed, const std::string& value) {
         auto& tone = parsed.options.pinyin.style.tone;
         if (value == "marks") tone = ToneStyle::Marks;
         else if (value == "numbers") tone = ToneStyle::Numbers;
         else if (value == "none") tone = ToneStyle::None;
         else throw UsageError{"--tone must be marks, numbers or none"};
     },
     "pinyin: tone marks (default), numbers or none"},
    {"--style", "STYLE", OptionKind::Pinyin,
     [](Parsed& parsed, const std::string& value) {
         auto& part = parsed.options.pinyin.style.part;
         if (value == "full") part = SyllablePart::Full;
         else if (value == "initials") part = SyllablePart::Initials;
         else if (value == "finals") part = SyllablePart::Finals;
         else if (value == "zhuyin") part = SyllablePart::Zhuyin;
         else throw UsageError{"--style must be full, initials, finals or zhuyin"};
     },
     "pinyin: full (default), initials, finals or zhuyin"},
    {"--umlaut", "FORM", OptionKind::Pinyin,
     [](Parsed& parsed, const std::string& value) {
         auto& umlaut = parsed.options.pinyin.style.umlaut;
         if (value == "ü") umlaut = UmlautStyle::Umlaut;
         else if (value == "v") umlaut = UmlautStyle::V;
         else if (value == "u:") umlaut = UmlautStyle::UColon;
         else throw UsageError{"--umlaut must be ü, v or u:"};
     },
     "pinyin: write ü as ü (default), v or u: (tone marks\n"
     "always write ü)"},
    {"--separator", "S", OptionKind::Pinyin,
     [](Parsed& parsed, const std::string& value) {
         parsed.options.pinyin.separator = DecodeArgument(value, "--separator");
     },
     "pinyin: between readings (default: a space)"},
    {"--annotate", "", OptionKind::Pinyin,
     [](Parsed& parsed, const std::string&) { parsed.options.pinyin.annotate = true; },
     "pinyin: each character followed by its reading, 中(zhōng)"},
    {"--heteronyms", "", OptionKind::Pinyin,
     [](Parsed& parsed, const std::string&) { parsed.options.pinyin.heteronyms = true; },
     "pinyin: every reading, the chosen one first, joined by ','"},
    {"--tone-change", "", OptionKind::Pinyin,
     [](Parsed& parsed, const std::string&) { parsed.options.pinyin.toneChange = true; },
     "pinyin: the tone change of 一 and 不 (一定 yídìng)"},
    {"--surname", "", OptionKind::Pinyin,
     [](Parsed& parsed, const std::string&) { parsed.options.pinyin.surname = true; },
     "pinyin: each run of characters is a name, surname first"},
    {"--list-paddings", "", OptionKind::PaddingListing,
     [](Parsed& parsed, const std::string&) { parsed.options.listPaddings = true; },
     "decrypt: name the paddings the last block satisfies, for ECB\nand CBC (pkcs7 zero none...)"},
    {"--from", "ENCODING", OptionKind::SourceEncoding,
     [](Parsed& parsed, const std::string& value) {
         parsed.options.fileConversion.from = TextEncodingFromName(value);
         if (!parsed.options.fileConversion.from)
             throw UsageError{"unknown encoding '" + value +
                              "': utf-8, utf-16le, utf-16be, gb18030, gbk, big5, big5-hkscs, "
                              "shift_jis, euc-kr, windows-1252 or ascii"};
     },
     "to-utf8: the encoding to read (default: detected), any\n"
     "name detect prints"},
    {"--allow-private-use", "", OptionKind::SourceEncoding,
     [](Parsed& parsed, const std::string&) {
         parsed.options.fileConversion.allowPrivateUse = true;
     },
     "to-utf8: write a code page's user-defined codes as the\n"
     "private-use characters they read as (refused by default:\n"
     "no font shows them)"},
    {"--backup", "SUFFIX", OptionKind::FileReplacement,
     [](Parsed& parsed, const std::string& value) {
         if (value.empty() || value.find('/') != std::string::npos)
             throw UsageError{"--backup needs a suffix such as .orig"};
         parsed.options.fileConversion.backupSuffix = value;
     },
     "to-utf8: keep each original as FILE plus SUFFIX"},
    {"--dry-run", "", OptionKind::FileReplacement,
     [](Parsed& parsed, const std::string&) { parsed.options.fileConversion.dryRun = true; },
     "to-utf8: say what would be done, and change nothing"},
};

// The flags' lines of the usage: "  --key-size BITS  AES key size: ...".
void WriteFlags(std::ostream& out) {
    constexpr size_t kHelpColumn = 19;
    for (const Flag& flag : kFlags) {
        std::string head = "  " + std::string(flag.name);
        if (!flag.value.empty()) head += " " + std::string(flag.value);
        head.resize(std::max(kHelpColumn, head.size() + 2), ' ');
        std::string_view help = flag.help;
        for (size_t end; (end = help.find('\n')) != std::string_view::npos;) {
            out << head << help.substr(0, end) << '\n';
            head.assign(kHelpColumn, ' ');
            help.remove_prefix(end + 1);
        }
        out << head << help << '\n';
    }
}

void WriteUsage(std::ostream& out) {
    out << "usage: marvessa-cli COMMAND [--text TEXT] [--key TEXT] [-n]\n"
           "       marvessa-cli hash|hmac --algorithm NAME [OPTIONS] [--check] FILE...\n"
           "       marvessa-cli detect|to-utf8 [OPTIONS] FILE...\n"
           "       marvessa-cli list | --help | --version\n"
           "\n"
           "Runs one of the toolbox's transforms on TEXT, or on all of standard input\n"
           "(UTF-8, taken verbatim: a trailing newline is part of the text), and\n"
           "writes the result as UTF-8 to standard output.\n"
           "\n";
    WriteFlags(out);
    out << "\n"
           "Standard input streams through in blocks, so memory stays small (reverse\n"
           "alone holds the whole text). Commands that can fail on bad input (the\n"
           "decoders, decrypt, des-decrypt, aes-decrypt, quwei-char, fix-mojibake,\n"
           "cny-words, cny-number, and encrypt with --charset gbk or --padding none\n"
           "or iso10126) write nothing until the whole input has gone through. Exit\n"
           "status: 0 done, 1 the transform's error or a write error, 2 a usage error\n"
           "or input that is not UTF-8, 3 an internal error.\n"
           "\n"
           "Run 'marvessa-cli list' for the commands.\n";
}

void WriteList(std::ostream& out) {
    for (const Operation* operation : AllOperations()) {
        std::string name(operation->name);
        name.resize(std::max<size_t>(name.size() + 2, 24), ' ');
        out << name << operation->summary << '\n';
    }
}

const Flag* FindFlag(std::string_view name) {
    for (const Flag& flag : kFlags)
        if (flag.name == name) return &flag;
    return nullptr;
}

Parsed Parse(const std::vector<std::string>& args) {
    Parsed parsed;
    const std::string& name = args.front();
    parsed.operation = FindOperation(name);
    if (!parsed.operation) throw UsageError{"unknown command '" + name + "'"};
    const Operation& operation = *parsed.operation;

    bool optionsEnded = false;
    for (size_t i = 1; i < args.size(); ++i) {
        std::string option = args[i];
        // A FILE argument: "-" is standard input; after "--", any name.
        if (operation.runOnFiles && (optionsEnded || option == "-" || !option.starts_with('-'))) {
            parsed.files.push_back(option);
            continue;
        }
        if (operation.runOnFiles && option == "--") {
            optionsEnded = true;
            continue;
        }
        std::optional<std::string> inlineValue;
        if (const size_t eq = option.find('=');
            option.starts_with("--") && eq != std::string::npos) {
            inlineValue = option.substr(eq + 1);
            option.resize(eq);
        }
        const Flag* flag = FindFlag(option);
        if (!flag) throw UsageError{"unknown option '" + option + "'"};
        if (flag->kind && !operation.accepts.contains(*flag->kind))
            throw UsageError{"option " + option + " does not apply to " + name};
        std::string value;
        if (flag->value.empty()) {
            if (inlineValue) throw UsageError{"option " + option + " takes no value"};
        } else if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            throw UsageError{"option " + option + " needs a value"};
        }
        flag->store(parsed, value);
    }
    if (parsed.text && !parsed.files.empty())
        throw UsageError{"--text and FILE arguments do not go together"};
    return parsed;
}

// Reads the next block of standard input; 0 at the end.
size_t ReadBlock(std::istream& in, std::string& block) {
    block.resize(kBlockSize);
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    if (in.bad()) throw UsageError{"standard input could not be read"};
    block.resize(static_cast<size_t>(in.gcount()));
    return block.size();
}

[[noreturn]] void NotUtf8() {
    throw UsageError{"standard input is not well-formed UTF-8"};
}

// Runs the transform's output through UTF-8 into the output, reusing its
// buffers from one block to the next.
class Pipeline {
  public:
    Pipeline(TextTransform& transform, Output& output) : transform_(transform), output_(output) {}

    void feed(std::u16string_view units) {
        units_.clear();
        transform_.feed(units, units_);
        emit();
    }
    void feedUtf8(std::string_view bytes) {
        if (transform_.writesUtf8Bytes()) {
            // Straight to bytes, with no UTF-16 in between.
            const char* end = transform_.feedUtf8Bytes(bytes, roomFor(bytes.size()));
            output_.write({bytes_.data(), static_cast<size_t>(end - bytes_.data())});
            return;
        }
        units_.clear();
        transform_.feedUtf8(bytes, units_);
        emit();
    }
    void finish() {
        if (transform_.writesUtf8Bytes()) {
            const char* end = transform_.finishUtf8Bytes(roomFor(0));
            output_.write({bytes_.data(), static_cast<size_t>(end - bytes_.data())});
        } else {
            units_.clear();
            transform_.finish(units_);
            emit();
        }
        endUnits();
        if (transform_.discardsOutput()) {
            // Only held output can be taken back.
            auto* held = dynamic_cast<HeldOutput*>(&output_);
            if (!held) throw std::logic_error("a streamed transform voided its output");
            held->discard();
        }
    }
    // No more units: a high surrogate still waiting is a lone one.
    void endUnits() {
        std::string rest;
        encoder_.finish(rest);
        output_.write(rest);
    }
    // Writes units the transform did not make (the output of a whole-text
    // operation).
    void write(std::u16string_view units) {
        // The buffer only ever grows, so it is not zero-filled block after block.
        const size_t room = Utf8Encoder::MaxBytesFor(units.size());
        if (bytes_.size() < room) bytes_.resize(room);
        const char* end = encoder_.encode(units, bytes_.data());
        output_.write({bytes_.data(), static_cast<size_t>(end - bytes_.data())});
    }

  private:
    void emit() { write(units_); }
    // The byte buffer, with room for the transform's output of `inputBytes`.
    char* roomFor(size_t inputBytes) {
        // The buffer only ever grows, so it is not zero-filled block after block.
        const size_t room = transform_.mostUtf8BytesFor(inputBytes);
        if (bytes_.size() < room) bytes_.resize(room);
        return bytes_.data();
    }

    TextTransform& transform_;
    Output& output_;
    Utf8Encoder encoder_;
    std::u16string units_;
    std::string bytes_;
};

// Checks that all of a seekable standard input is UTF-8 and goes back to
// where it started, so that a streaming command never writes half a result
// for input it then rejects. A pipe cannot be read twice: there the output
// written before an ill-formed byte stays.
bool CheckUtf8Ahead(std::istream& in, std::string& block) {
    const std::istream::pos_type start = in.tellg();
    if (start == std::istream::pos_type(-1)) return false;
    Utf8Validator validator;
    try {
        while (ReadBlock(in, block) > 0) validator.check(block);
        validator.finish();
    } catch (const EncodingError&) {
        NotUtf8();
    }
    in.clear();
    in.seekg(start);
    if (!in) throw UsageError{"standard input could not be read"};
    return true;
}

// Checks a text held in memory, without making a copy of it.
void CheckUtf8(std::string_view bytes) {
    Utf8Validator validator;
    try {
        validator.check(bytes);
        validator.finish();
    } catch (const EncodingError&) {
        NotUtf8();
    }
}

// The whole of standard input, for the operations that need all of it.
std::string ReadAll(std::istream& in) {
    std::string all, block;
    // A file says how large it is, so the text is read into one buffer of
    // its size rather than into doublings and copies.
    const std::istream::pos_type start = in.tellg();
    if (start != std::istream::pos_type(-1) && in.seekg(0, std::ios::end)) {
        const std::istream::pos_type end = in.tellg();
        in.seekg(start);
        if (end != std::istream::pos_type(-1) && end > start)
            all.reserve(static_cast<size_t>(end - start));
    }
    in.clear();
    while (ReadBlock(in, block) > 0) all += block;
    return all;
}

void RunOnStandardInput(const Operation& operation, const OperationOptions& options, OutputTiming timing,
                        std::istream& in, Output& output, bool newline) {
    std::string block;
    if (timing == OutputTiming::WholeText) {
        const std::string all = ReadAll(in);
        CheckUtf8(all);
        CheckText(operation, all.empty());
        operation.runOnUtf8(all, [&](std::string_view bytes) { output.write(bytes); });
        if (newline) output.write("\n");
        output.commit();
        return;
    }
    const std::unique_ptr<TextTransform> transform = MakeTransform(operation, options);
    const TextInput input = transform->input();
    // A file checked ahead need not be checked again on the way through; bytes
    // taken raw are not checked at all.
    const bool checked = input == TextInput::Bytes ||
                         (timing == OutputTiming::Streamed && CheckUtf8Ahead(in, block));

    Pipeline pipeline(*transform, output);
    // The check of bytes taken as they are; the decoder of units.
    Utf8Validator validator;
    Utf8Decoder decoder(Utf8Policy::Strict);
    // Sized once for a whole block, never zero-filled again.
    std::u16string units(input == TextInput::Utf16Units ? Utf8Decoder::MaxUnitsFor(kBlockSize) : 0,
                         u'\0');
    bool empty = true;
    while (ReadBlock(in, block) > 0) {
        empty = false;
        if (input != TextInput::Utf16Units) {
            // Bytes a transform takes as they are only need checking.
            try {
                if (!checked) validator.check(block);
            } catch (const EncodingError&) {
                NotUtf8();
            }
            pipeline.feedUtf8(block);
            continue;
        }
        const char16_t* end = units.data();
        try {
            end = decoder.decode(block, units.data());
        } catch (const EncodingError&) {
            NotUtf8();
        }
        pipeline.feed({units.data(), static_cast<size_t>(end - units.data())});
    }
    try {
        if (input == TextInput::Utf16Units)
            decoder.finishCheck();
        else if (!checked)
            validator.finish();
    } catch (const EncodingError&) {
        NotUtf8();
    }
    CheckText(operation, empty);
    pipeline.finish();
    if (newline) pipeline.write(u"\n");
    output.commit();
}

void RunOnArgument(const Operation& operation, const OperationOptions& options,
                   std::u16string_view text, Output& output, bool newline) {
    CheckText(operation, text.empty());
    const std::unique_ptr<TextTransform> transform = MakeTransform(operation, options);
    Pipeline pipeline(*transform, output);
    if (transform->input() != TextInput::Utf16Units)
        pipeline.feedUtf8(EncodeUtf8(text));
    else
        pipeline.feed(text);
    pipeline.finish();
    if (newline) pipeline.write(u"\n");
    output.commit();
}

int RunCommand(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
               std::ostream& err) {
    if (args.empty()) {
        WriteUsage(err);
        return kExitUsage;
    }
    if (args.front() == "--help" || args.front() == "-h") {
        WriteUsage(out);
        return kExitOk;
    }
    if (args.front() == "--version") {
        out << "marvessa-cli " << kVersion << '\n';
        return kExitOk;
    }
    if (args.front() == "list") {
        WriteList(out);
        return kExitOk;
    }
    const Parsed parsed = Parse(args);
    const Operation& operation = *parsed.operation;
    const OutputTiming timing = OutputTimingOf(operation, parsed.options);
    StreamOutput direct(out);
    HeldOutput held(direct, kHeldInMemory);
    // Everything held back until success when the text is an argument: it is
    // small, and then no operation writes half a result.
    Output& output = parsed.text || timing == OutputTiming::HeldUntilSuccess
                         ? static_cast<Output&>(held)
                         : static_cast<Output&>(direct);
    if (operation.runOnFiles && !parsed.text) {
        const std::optional<int> status =
            operation.runOnFiles(parsed.files, parsed.options, {in, out, err});
        if (status) return *status;
    }
    const bool newline = !parsed.noNewline;
    if (parsed.text)
        RunOnArgument(operation, parsed.options, DecodeArgument(*parsed.text, "--text"), output, newline);
    else
        RunOnStandardInput(operation, parsed.options, timing, in, output, newline);
    return kExitOk;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
           std::ostream& err) {
    try {
        return RunCommand(args, in, out, err);
    } catch (const UsageError& error) {
        err << "marvessa-cli: " << error.message << "\n\n";
        WriteUsage(err);
        return kExitUsage;
    } catch (const OperationError& error) {
        err << "marvessa-cli: " << error.what() << '\n';
        return kExitTransformError;
    } catch (const WriteError& error) {
        // A reader that went away ends the run quietly, as with any filter.
        if (error.error != EPIPE)
            err << "marvessa-cli: write error: " << std::strerror(error.error) << '\n';
        return kExitTransformError;
    } catch (const std::bad_alloc&) {
        err << "marvessa-cli: out of memory\n";
        return kExitTransformError;
    } catch (const std::exception& error) {
        // A defect, not a user's mistake: say so, and leave standard output empty.
        err << "marvessa-cli: internal error: " << error.what() << '\n';
        return kExitInternalError;
    } catch (...) {
        err << "marvessa-cli: internal error: unknown exception\n";
        return kExitInternalError;
    }
}

}  // namespace marvessa::cli
