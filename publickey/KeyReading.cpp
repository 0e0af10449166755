/*
 * Turns text that a user supplies into a checked key handle, or throws with a message that says
 * which key was wrong and how. The text, or the file it names, is sorted by its look into PEM, raw
 * SM2 hex, hex DER or Base64 DER. DER is then tried first with the light structure readers and
 * after that with OpenSSL's decoders. The successful paths end in one closing step that checks the
 * algorithm and the role. A reader object serves one call and holds only what was asked for, while
 * OpenSSL's error queue is the state shared with the rest of the program.
 */
#include "publickey/KeyReading.h"

#include "common/Errors.h"
#include "encodings/Base64Reader.h"
#include "publickey/Der.h"
#include "publickey/KeyStructures.h"
#include "publickey/Sm2Key.h"

#include <openssl/core_names.h>
#include <openssl/decoder.h>
#include <openssl/param_build.h>
#include <openssl/err.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <vector>
#include <iterator>

namespace marvessa {
namespace {

using DecoderHandle = std::unique_ptr<OSSL_DECODER_CTX, libcrypto::Deleter<OSSL_DECODER_CTX, OSSL_DECODER_CTX_free>>;

// Key files are small; anything larger is not one.
constexpr std::streamsize kLargestKeyFile = 1 << 20;

std::string RoleName(KeyRole role) { return role == KeyRole::Private ? "the private key" : "the public key"; }

std::string ReadKeyFile(const std::string& path, const std::string& what) {
    std::ifstream file(path, std::ios::binary);
    if (!file) ThrowError(what + " file '" + path + "' cannot be read: " + std::strerror(errno));
    // A piece at a time: a key file is a few hundred bytes, and a buffer of
    // the largest size would cost more than the key to fill.
    std::string contents;
    char piece[4096];
    // The last piece is usually short, and such a read reports failure although it delivered
    // bytes, so gcount decides as well. A file of 5000 bytes gives 4096, then 904 from a failed
    // read, then 0, which ends the loop.
    while (file.read(piece, sizeof piece) || file.gcount() > 0) {
        contents.append(piece, static_cast<size_t>(file.gcount()));
        // Checked after each piece, so that an endless source stops at most one piece past the
        // limit. A file of exactly 1 MiB still passes.
        if (contents.size() > static_cast<size_t>(kLargestKeyFile))
            ThrowError(what + " file '" + path + "' is larger than any key (1 MiB)");
    }
    // Reaching the end also sets the fail bit, so only the bad bit tells a real read error from a
    // normal end.
    if (file.bad()) ThrowError(what + " file '" + path + "' cannot be read");
    return contents;
}

// The result is a view into the caller's text, which has to outlive it. Text of nothing but space
// gives an empty view.
std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Lets hex or Base64 that was wrapped over several lines be read as one run. Form feeds and
// vertical tabs inside the text stay, so such text is not taken for hex.
std::string WithoutSpace(std::string_view text) {
    std::string compact;
    for (const char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') compact += c;
    return compact;
}

bool IsHex(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

// Expects digits that IsHex has accepted and checks nothing itself; an odd last digit is dropped.
// Setting bit 0x20 folds capitals onto small letters: for "4F", 'F' becomes 'f', which is 15, and
// 4 << 4 | 15 gives 0x4f.
std::string HexBytes(std::string_view hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        const auto value = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
        bytes += static_cast<char>(value(hex[i]) << 4 | value(hex[i + 1]));
    }
    return bytes;
}

using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, libcrypto::Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, libcrypto::Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using BigNumber = std::unique_ptr<BIGNUM, libcrypto::Deleter<BIGNUM, BN_clear_free>>;

// An RSA key from its numbers; none when the library refuses them.
libcrypto::KeyHandle RsaKey(const RsaNumbers& numbers) {
    ParamBuilder builder(OSSL_PARAM_BLD_new());
    if (!builder) libcrypto::ThrowLibraryError("out of memory");
    // The builder stores only pointers to the numbers until OSSL_PARAM_BLD_to_param has run, so
    // they are kept alive here. When the vector grows it moves the handles, not the numbers, and
    // the stored pointers stay valid. BN_clear_free wipes the private ones at the end.
    std::vector<BigNumber> owned;
    const auto push = [&](const char* name, const std::string& bytes) {
        owned.emplace_back(BN_bin2bn(libcrypto::Bytes(bytes), static_cast<int>(bytes.size()), nullptr));
        return owned.back() && OSSL_PARAM_BLD_push_BN(builder.get(), name, owned.back().get());
    };
    bool pushed = push(OSSL_PKEY_PARAM_RSA_N, numbers.n) && push(OSSL_PKEY_PARAM_RSA_E, numbers.e);
    if (numbers.isPrivate())
        pushed = pushed && push(OSSL_PKEY_PARAM_RSA_D, numbers.d) && push(OSSL_PKEY_PARAM_RSA_FACTOR1, numbers.p) &&
                 push(OSSL_PKEY_PARAM_RSA_FACTOR2, numbers.q) && push(OSSL_PKEY_PARAM_RSA_EXPONENT1, numbers.dp) &&
                 push(OSSL_PKEY_PARAM_RSA_EXPONENT2, numbers.dq) &&
                 push(OSSL_PKEY_PARAM_RSA_COEFFICIENT1, numbers.qinv);
    if (!pushed) libcrypto::ThrowLibraryError("the RSA key could not be set up");
    Params params(OSSL_PARAM_BLD_to_param(builder.get()));
    libcrypto::KeyContextHandle context(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    if (!params || !context || EVP_PKEY_fromdata_init(context.get()) != 1)
        libcrypto::ThrowLibraryError("OpenSSL has no RSA keys");
    EVP_PKEY* key = nullptr;
    // Numbers that OpenSSL refuses give an empty handle and no exception, which lets DecodeDer go
    // on to the library's decoders.
    if (EVP_PKEY_fromdata(context.get(), &key, numbers.isPrivate() ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY,
                          params.get()) != 1)
        return nullptr;
    return libcrypto::KeyHandle(key);
}

// Fails instead of asking: an encrypted key has no passphrase here.
int NoPassphrase(char*, size_t, size_t*, const OSSL_PARAM*, void*) { return 0; }

// The key in DER of this structure, or none: the usual structures read
// here, the rest by the library's decoders.
libcrypto::KeyHandle DecodeDer(std::string_view der, const char* structure, int selection, KeyAlgorithm algorithm,
                               std::string_view what) {
    if (algorithm == KeyAlgorithm::Rsa) {
        // The numbers are used only if they are of the half that the selection asks for. A public
        // key found where a pair was expected goes on to the decoders instead.
        if (const std::optional<RsaNumbers> numbers = ReadRsaStructure(der))
            if (numbers->isPrivate() == (selection == EVP_PKEY_KEYPAIR))
                if (libcrypto::KeyHandle key = RsaKey(*numbers)) return key;
    } else if (const std::optional<Sm2Numbers> numbers = ReadSm2Structure(der)) {
        // True when the kind found fits the kind asked for: with a private number, empty() is
        // false and a key pair is wanted, so the two sides differ. With a point alone, empty() is
        // true and the selection is not a pair, so they differ again.
        if (numbers->privateKey.empty() != (selection == EVP_PKEY_KEYPAIR)) {
            if (numbers->privateKey.empty()) return Sm2PublicKey(numbers->point, what);
            if (numbers->point.empty()) return Sm2PrivateKey(numbers->privateKey, what);
            return Sm2KeyPair(numbers->privateKey, numbers->point, what);
        }
    }
    EVP_PKEY* key = nullptr;
    // For SM2 the key type is left null, which lets the decoder accept any algorithm; finish then
    // refuses a key that is not on the SM2 curve. OpenSSL writes the decoded key through the
    // pointer to key, so that variable must outlive the decoding.
    const DecoderHandle decoder(OSSL_DECODER_CTX_new_for_pkey(
        &key, "DER", structure, algorithm == KeyAlgorithm::Rsa ? "RSA" : nullptr, selection, nullptr, nullptr));
    if (!decoder || OSSL_DECODER_CTX_get_num_decoders(decoder.get()) == 0) return nullptr;
    OSSL_DECODER_CTX_set_passphrase_cb(decoder.get(), NoPassphrase, nullptr);
    const unsigned char* data = libcrypto::Bytes(der);
    size_t size = der.size();
    // The decoder moves data on and lowers size by what it used. Bytes left over mean that the
    // input was more than one key, so it is refused, and a key already made has to be freed by
    // hand because no handle owns it yet.
    if (OSSL_DECODER_from_data(decoder.get(), &data, &size) != 1 || size != 0) {
        EVP_PKEY_free(key);
        return nullptr;
    }
    return libcrypto::KeyHandle(key);
}

// Joins the structure name that OpenSSL's decoder expects with the names shown to users, which
// differ by algorithm. "type-specific" stands for both a private and a public form, so isPrivate
// is needed to tell these apart.
struct DerForm {
    const char* structure;  // the decoder's name for it
    bool isPrivate;
    const char* rsaName;
    const char* sm2Name;
};
constexpr DerForm kPkcs8{"PrivateKeyInfo", true, "PKCS#8", "PKCS#8"};
constexpr DerForm kTypeSpecificPrivate{"type-specific", true, "PKCS#1", "SEC1"};
constexpr DerForm kSubjectPublicKeyInfo{"SubjectPublicKeyInfo", false, "SubjectPublicKeyInfo", "SubjectPublicKeyInfo"};
constexpr DerForm kTypeSpecificPublic{"type-specific", false, "PKCS#1", "EC point"};

// Which structure the DER is, from its first two elements: PKCS#8 is
// { version, AlgorithmIdentifier, ... }, SubjectPublicKeyInfo
// { AlgorithmIdentifier, BIT STRING }, PKCS#1's RSAPrivateKey { version, n,
// e, ... } and RSAPublicKey { n, e }, SEC1 { version, OCTET STRING, ... }.
const DerForm* FormOf(std::string_view der) {
    der::Reader outer(der);
    std::string_view sequence, contents;
    // Bytes after the outer SEQUENCE rule the input out at once.
    if (!outer.read(der::kSequence, sequence, "key") || !outer.atEnd()) return nullptr;
    der::Reader inner(sequence);
    unsigned char first = 0, second = 0;
    if (!inner.readAny(first, contents, "first") || !inner.readAny(second, contents, "second")) return nullptr;
    if (first == der::kSequence) return &kSubjectPublicKeyInfo;
    if (first != der::kInteger) return nullptr;
    if (second == der::kSequence) return &kPkcs8;
    if (second == der::kOctetString) return &kTypeSpecificPrivate;
    // Two integers and nothing more are the public { n, e }; when more follow, the first was a
    // version and the key is private.
    if (second == der::kInteger) return inner.atEnd() ? &kTypeSpecificPublic : &kTypeSpecificPrivate;
    return nullptr;
}

// Reads one key for one algorithm and role. Failures leave by exception with what_ at the front of
// the message; only readRawSm2 answers with nothing, which means that the text should be tried as
// DER.
class KeyReader {
  public:
    KeyReader(KeyAlgorithm algorithm, KeyRole role) : algorithm_(algorithm), role_(role), what_(RoleName(role)) {}

    LoadedKey read(std::string_view text) {
        text = Trimmed(text);
        // Neither hex nor Base64 uses '@', so it cannot be the start of a pasted key. The file's
        // contents go to readText and not back to this method, so a file cannot name a further
        // file.
        if (text.starts_with('@')) {
            const std::string path(text.substr(1));
            if (path.empty()) ThrowError(what_ + ": '@' needs a file name after it");
            const std::string contents = ReadKeyFile(path, what_);
            return readText(contents, " file");
        }
        return readText(text, "");
    }

  private:
    LoadedKey readText(std::string_view text, std::string_view source) {
        text = Trimmed(text);
        if (text.empty()) ThrowError(what_ + std::string(source) + " is empty");
        if (text.find("-----BEGIN ") != std::string_view::npos) return readPem(text);
        const std::string compact = WithoutSpace(text);
        // Hex has to be tried before Base64, because hex digits are Base64 characters too and
        // could decode to other bytes. The reverse mix-up cannot happen with DER: its first byte
        // 0x30 makes the Base64 start with 'M', which is no hex digit.
        if (IsHex(compact)) {
            // The raw lengths come first for SM2, since a bare number or point has no DER around
            // it to recognise.
            if (algorithm_ == KeyAlgorithm::Sm2)
                if (std::optional<LoadedKey> raw = readRawSm2(compact)) return std::move(*raw);
            if (compact.size() % 2 == 0) return readDer(HexBytes(compact), "hex");
        }
        const std::optional<std::string> der = DecodeBase64Strictly(compact);
        if (!der || der->empty())
            ThrowError(what_ + std::string(source) + " is neither PEM nor the hex or Base64 of a key" +
                       (algorithm_ == KeyAlgorithm::Sm2 ? " (SM2 raw keys are 64, 128 or 130 hex digits)" : ""));
        return readDer(*der, "Base64");
    }

    // Length decides, as raw keys carry no label: 64 digits are the private number, 128 are x and
    // y, 130 add the 04 in front and 66 are a compressed point. The first byte is looked at only
    // after the length has matched, because shorter input may give no bytes at all.
    std::optional<LoadedKey> readRawSm2(const std::string& hex) {
        const std::string bytes = HexBytes(hex);
        if (hex.size() == 64) {
            return finish(Sm2PrivateKey(bytes, what_), true, "raw hex private key (32 bytes)");
        }
        // The point is given the 04 prefix it lacks, so that Sm2PublicKey gets the same 65-byte
        // form as in the 130-digit case.
        if (hex.size() == 128) return finish(Sm2PublicKey("\x04" + bytes, what_), false, "raw hex x‖y (64 bytes)");
        if (hex.size() == 130 && bytes[0] == 0x04) return finish(Sm2PublicKey(bytes, what_), false, "raw hex 04‖x‖y");
        if (hex.size() == 66 && (bytes[0] == 0x02 || bytes[0] == 0x03))
            return finish(Sm2PublicKey(bytes, what_), false, "raw hex compressed 0" + std::string(1, hex[1]) + "‖x");
        return std::nullopt;
    }

    LoadedKey readPem(std::string_view text) {
        // The first block that holds a key; EC PARAMETERS and the like before
        // it are passed over.
        size_t at = 0;
        while ((at = text.find("-----BEGIN ", at)) != std::string_view::npos) {
            // 11 is the length of "-----BEGIN " and 5 that of the closing dashes. With the marker
            // at 0 and the label "PUBLIC KEY", the label runs from 11 to 21 and the body starts at
            // 26.
            const size_t labelStart = at + 11;
            const size_t labelEnd = text.find("-----", labelStart);
            if (labelEnd == std::string_view::npos) break;
            const std::string label(text.substr(labelStart, labelEnd - labelStart));
            const std::string end = "-----END " + label + "-----";
            const size_t bodyStart = labelEnd + 5;
            const size_t bodyEnd = text.find(end, bodyStart);
            if (bodyEnd == std::string_view::npos) ThrowError(what_ + " PEM has no '" + end + "' line");
            // Moved past the END line before the label is judged, so that the continue below goes
            // on to the next block and does not find this one again.
            at = bodyEnd + end.size();
            const std::string_view body = text.substr(bodyStart, bodyEnd - bodyStart);
            // Older encrypted PEM keeps an ordinary label and says ENCRYPTED in a header inside
            // the block, so the body is searched as well as the label.
            if (label == "ENCRYPTED PRIVATE KEY" || body.find("ENCRYPTED") != std::string_view::npos)
                ThrowError(what_ + " is encrypted with a passphrase; give it decrypted (openssl pkey -in FILE)");
            const DerForm* form = nullptr;
            if (label == "PRIVATE KEY") form = &kPkcs8;
            else if (label == "RSA PRIVATE KEY" || label == "EC PRIVATE KEY" || label == "SM2 PRIVATE KEY")
                form = &kTypeSpecificPrivate;
            else if (label == "PUBLIC KEY") form = &kSubjectPublicKeyInfo;
            else if (label == "RSA PUBLIC KEY") form = &kTypeSpecificPublic;
            else if (label == "CERTIFICATE") ThrowError(what_ + " is a certificate; give its public key (openssl x509 -pubkey)");
            if (!form) continue;
            const std::optional<std::string> der = DecodeBase64Strictly(body);
            if (!der) ThrowError(what_ + " PEM block '" + label + "' is not Base64");
            // The label alone picks the form here. The first block with a key label settles the
            // result: if it does not decode, the error is thrown and later blocks are not tried.
            libcrypto::KeyHandle key = DecodeDer(*der, form->structure, selection(form->isPrivate), algorithm_, what_);
            if (!key) ThrowError(what_ + " PEM block '" + label + "' does not hold an " + algorithmName() + " key");
            return finish(std::move(key), form->isPrivate, nameOf(*form) + " PEM");
        }
        ThrowError(what_ + " PEM holds no key block (PRIVATE KEY, PUBLIC KEY, RSA PRIVATE KEY...)");
    }

    LoadedKey readDer(const std::string& der, std::string_view written) {
        const DerForm* form = FormOf(der);
        libcrypto::KeyHandle key =
            form ? DecodeDer(der, form->structure, selection(form->isPrivate), algorithm_, what_) : nullptr;
        if (!key) {
            // Failed attempts leave entries in OpenSSL's error queue; they are dropped so that
            // they are not taken for the cause of a later failure.
            ERR_clear_error();
            ThrowError(what_ + " is " + std::string(written) + " but no " + algorithmName() +
                       " key in DER (PKCS#8, PKCS#1, SEC1 or SubjectPublicKeyInfo)");
        }
        // form cannot be null here, since without a form there is no key and the branch above has
        // thrown.
        return finish(std::move(key), form->isPrivate, nameOf(*form) + " DER as " + std::string(written));
    }

    static int selection(bool isPrivate) { return isPrivate ? EVP_PKEY_KEYPAIR : EVP_PKEY_PUBLIC_KEY; }
    std::string algorithmName() const { return std::string(KeyAlgorithmName(algorithm_)); }
    std::string nameOf(const DerForm& form) const {
        return algorithm_ == KeyAlgorithm::Rsa ? form.rsaName : form.sm2Name;
    }

    // The closing step for raw, PEM and DER input alike, taking over the handle. Decoding that
    // succeeded on a second attempt may have left errors queued, so they are cleared first. The
    // algorithm is settled before the role, so a key of the wrong kind is reported as that and not
    // as a public key.
    LoadedKey finish(libcrypto::KeyHandle key, bool isPrivate, std::string form) {
        ERR_clear_error();
        if (algorithm_ == KeyAlgorithm::Rsa && !EVP_PKEY_is_a(key.get(), "RSA"))
            ThrowError(what_ + " is no RSA key (" + form + ")");
        if (algorithm_ == KeyAlgorithm::Sm2) {
            if (!IsSm2Curve(key.get())) ThrowError(what_ + " is no SM2 key (" + form + ")");
            key = AsSm2Key(std::move(key));
        }
        // Only this direction is an error. A private key read for the public role is returned as
        // it is, with isPrivate still true.
        if (role_ == KeyRole::Private && !isPrivate)
            ThrowError(what_ + " is a public key (" + form + "); signing and decryption need the private key");
        return {std::move(key), algorithm_, isPrivate, std::move(form)};
    }

    KeyAlgorithm algorithm_;
    KeyRole role_;
    std::string what_;
};

}  // namespace

std::string_view KeyAlgorithmName(KeyAlgorithm algorithm) { return algorithm == KeyAlgorithm::Sm2 ? "SM2" : "RSA"; }

std::optional<KeyAlgorithm> KeyAlgorithmByName(std::string_view name) {
    if (name == "sm2" || name == "SM2") return KeyAlgorithm::Sm2;
    if (name == "rsa" || name == "RSA") return KeyAlgorithm::Rsa;
    return std::nullopt;
}

// The size is given for RSA only, as in "RSA 2048-bit public key, PKCS#1 PEM".
std::string LoadedKey::description() const {
    std::string text(KeyAlgorithmName(algorithm));
    if (algorithm == KeyAlgorithm::Rsa) text += " " + std::to_string(EVP_PKEY_get_bits(key.get())) + "-bit";
    return text + (isPrivate ? " private key, " : " public key, ") + form;
}

LoadedKey ReadKey(std::string_view text, KeyAlgorithm algorithm, KeyRole role) {
    libcrypto::Initialise();
    return KeyReader(algorithm, role).read(text);
}

// For RSA, OpenSSL's size is the modulus rounded up to whole bytes: 2048 bits give 256, 1025 bits
// give 129.
size_t RsaModulusBytes(const EVP_PKEY* key) { return static_cast<size_t>(EVP_PKEY_get_size(key)); }

}  // namespace marvessa
