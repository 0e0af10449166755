/*
 * Runs SM2 and RSA encryption, decryption, signing and verifying as text transforms that are fed
 * pieces and then finished once. Encryption and decryption gather decoded bytes in a member while
 * fed and use the key only at the end, because the ciphers take a message whole. Signing and
 * verifying pass each piece straight to a MessageSignature and keep none of it here. Decryption
 * has two ways out, UTF-16 text and plain bytes, and both go through one result function. Bad
 * input, a failed decryption and a signature that does not match leave as exceptions, not as
 * output.
 */
#include "publickey/PublicKeyText.h"

#include "common/Errors.h"
#include "common/Utf8.h"
#include "encodings/Utf8Validator.h"
#include "encodings/DoubleByteDecoder.h"

#include <cstring>

namespace marvessa {
namespace {

// SM2 and RSA encrypt a message whole, and are for keys and short fields,
// not bulk data; OpenSSL's SM2 takes some fifteen times the message to
// encrypt it, so this keeps a run within 64 MiB.
constexpr size_t kMostMessageBytes = size_t{2} << 20;

// The limit itself passes: 2097152 bytes are accepted, 2097153 are not. The transforms call this
// after appending a piece, so their buffer can exceed the limit by what one piece adds before the
// throw.
void CheckMessageSize(size_t bytes, const char* what) {
    if (bytes > kMostMessageBytes)
        ThrowError(std::string(what) + " is over " + std::to_string(kMostMessageBytes >> 20) +
                   " MiB: public-key encryption takes a message whole; encrypt a key for a cipher of the "
                   "encrypt command instead");
}

// Narrows each UTF-16 unit to one char, which keeps the value only for ASCII; the callers pass hex
// or Base64 output.
std::string Ascii(std::u16string_view text) { return std::string(text.begin(), text.end()); }

// Nullopt for text and raw, which are not written in digits; feedUtf8 and finish take the presence
// of a decoder as the sign that the input is hex or Base64.
std::optional<BinaryTextDecoder> PlaintextDecoder(PlaintextForm form) {
    if (form == PlaintextForm::Hex) return BinaryTextDecoder(BinaryTextInput::Hex, "the plaintext");
    if (form == PlaintextForm::Base64) return BinaryTextDecoder(BinaryTextInput::Base64, "the plaintext");
    return std::nullopt;
}

}  // namespace

BinaryTextFormat DefaultBinaryOutput(KeyAlgorithm algorithm) {
    return algorithm == KeyAlgorithm::Sm2 ? BinaryTextFormat::LowerHex : BinaryTextFormat::Base64;
}

std::string DecodeBinaryText(std::string_view text, BinaryTextInput input, std::string_view what) {
    BinaryTextDecoder decoder(input, std::string(what));
    std::string bytes;
    decoder.decode(text, bytes);
    decoder.finish(bytes);
    return bytes;
}

PublicKeyEncryptTransform::PublicKeyEncryptTransform(LoadedKey key, PublicKeyCipherOptions options,
                                                     PlaintextForm plaintext, TextEncoding charset,
                                                     BinaryTextFormat output)
    : key_(std::move(key)),
      options_(options),
      plaintext_(plaintext),
      charset_(charset),
      decoder_(PlaintextDecoder(plaintext)),
      output_(output) {
    // UTF-8 stands for no choice of charset here, so an explicit UTF-8 passes too and only another
    // charset is refused.
    if (plaintext != PlaintextForm::Text && charset != TextEncoding::Utf8)
        ThrowError("--plain raw, hex and base64 take bytes, which have no charset: give no --charset");
}

TextInput PublicKeyEncryptTransform::input() const {
    return plaintext_ == PlaintextForm::Text && charset_.encoding() == TextEncoding::Gbk ? TextInput::Utf8Bytes
                                                                                       : TextInput::Bytes;
}

// Takes one of three paths into the same buffer: digits are decoded, text is converted to its
// charset, raw bytes are appended as they come. The output parameter stays untouched, since no
// ciphertext exists before finish.
void PublicKeyEncryptTransform::feedUtf8(std::string_view bytes, std::u16string&) {
    if (decoder_) decoder_->decode(bytes, bytes_);
    else if (plaintext_ == PlaintextForm::Text) bytes_ += charset_.bytesOf(bytes, scratch_);
    else bytes_ += bytes;
    CheckMessageSize(bytes_.size(), "the plaintext");
}

// The decoder or the charset writer has to be finished first, as either may still act on bytes_;
// only then is the message complete and can be encrypted. An SM2 order that was not given becomes
// C1C3C2 here, while decryption hands the missing order on so that several are tried.
void PublicKeyEncryptTransform::finish(std::u16string& out) {
    if (decoder_) decoder_->finish(bytes_);
    if (plaintext_ == PlaintextForm::Text) charset_.finish(bytes_);
    const std::string ciphertext =
        key_.algorithm == KeyAlgorithm::Sm2
            ? Sm2Encrypt(key_.key.get(), bytes_, {options_.sm2Order.value_or(Sm2Order::C1C3C2), options_.sm2Prefix})
            : RsaEncrypt(key_.key.get(), bytes_, options_.rsaPadding, options_.segmented);
    out += EncodeBinaryText(ciphertext, output_);
}

PublicKeyDecryptTransform::PublicKeyDecryptTransform(LoadedKey key, PublicKeyCipherOptions options,
                                                     BinaryTextInput input, TextEncoding charset,
                                                     PlaintextForm plaintext, bool listFormats)
    : key_(std::move(key)),
      options_(options),
      decoder_(input, "the ciphertext"),
      charset_(charset),
      plaintext_(plaintext),
      listFormats_(listFormats) {
    if (plaintext != PlaintextForm::Text && charset != TextEncoding::Utf8)
        ThrowError("--plain raw, hex and base64 write bytes, which have no charset: give no --charset");
}

// text_ counts the characters as fed, not the decoded bytes, because mostUtf8BytesFor bounds the
// output by the input's length. Hex output from Base64 input shows the room needed: 4 characters
// carry 3 bytes, which print as at most 6 digits, within the 8 that the factor 2 allows.
void PublicKeyDecryptTransform::feedUtf8(std::string_view bytes, std::u16string&) {
    text_ += bytes.size();
    decoder_.decode(bytes, ciphertext_);
    CheckMessageSize(ciphertext_.size(), "the ciphertext");
}

// Returns out unmoved: nothing is written until the whole ciphertext has arrived.
char* PublicKeyDecryptTransform::feedUtf8Bytes(std::string_view bytes, char* out) {
    std::u16string none;
    feedUtf8(bytes, none);
    return out;
}

// Ends the decoder, decrypts, and shapes the plaintext as the form asks. It is meant to run once,
// after the last piece, from whichever of the two finish methods the caller uses.
std::string PublicKeyDecryptTransform::result() {
    decoder_.finish(ciphertext_);
    if (ciphertext_.empty()) ThrowError("the ciphertext is empty");
    std::string plaintext;
    if (key_.algorithm == KeyAlgorithm::Sm2) {
        Sm2Decryption decryption = Sm2Decrypt(key_.key.get(), ciphertext_, options_.sm2Order);
        // Listing still needs a full decryption, as the layout is known only once the C3 check has
        // passed under it.
        if (listFormats_) return Sm2FormatName(decryption.format);
        plaintext = std::move(decryption.plaintext);
    } else if (listFormats_) {
        std::string found;
        for (const auto& [padding, name] : {std::pair{RsaEncryptionPadding::Pkcs1, "pkcs1"},
                                            std::pair{RsaEncryptionPadding::Oaep, "oaep"},
                                            std::pair{RsaEncryptionPadding::OaepSha256, "oaep-sha256"}}) {
            // A padding that fails is an expected answer here, so its exception is dropped and the
            // next one is tried. Names that succeed are joined by line breaks, with none before
            // the first.
            try {
                RsaDecrypt(key_.key.get(), ciphertext_, padding, options_.segmented);
                found += (found.empty() ? "" : "\n") + std::string(name);
            } catch (const OperationError&) {
            }
        }
        // Run again only for its exception: with no padding found, this reports why the configured
        // one fails. A 100-byte ciphertext under RSA-2048, say, gives the message about block
        // sizes instead of an empty list.
        if (found.empty()) RsaDecrypt(key_.key.get(), ciphertext_, options_.rsaPadding, options_.segmented);
        return found;
    } else {
        plaintext = RsaDecrypt(key_.key.get(), ciphertext_, options_.rsaPadding, options_.segmented);
    }
    // Raw, hex and Base64 return before the charset checks below, so a plaintext that is not text
    // can still be had in these forms.
    switch (plaintext_) {
        case PlaintextForm::Raw: return plaintext;
        case PlaintextForm::Hex: return Ascii(EncodeBinaryText(plaintext, BinaryTextFormat::LowerHex));
        case PlaintextForm::Base64: return Ascii(EncodeBinaryText(plaintext, BinaryTextFormat::Base64));
        case PlaintextForm::Text: break;
    }
    const char* notText = charset_ == TextEncoding::Gbk
                              ? "the plaintext is not GBK text (--plain hex shows its bytes)"
                              : "the plaintext is not UTF-8 text (--plain hex shows its bytes, --charset gbk reads GBK)";
    try {
        if (charset_ == TextEncoding::Gbk) {
            // As Java's new String(bytes, "GBK") reads it: control codes and
            // user-defined codes are text, bytes that form no character not.
            DoubleByteDecoder gbk(TextEncoding::Gbk, /*allowPrivateUse=*/true);
            std::string utf8;
            // Both calls have to succeed, so a plaintext that goes wrong only at its end is
            // refused like one that is bad in the middle.
            if (!gbk.decode(plaintext, utf8) || !gbk.finish()) ThrowError(notText);
            return utf8;
        }
        Utf8Validator validator;
        validator.check(plaintext);
        validator.finish();
    } catch (const EncodingError&) {
        // Replaces the decoder's own message with one that names the options that would show the
        // bytes.
        ThrowError(notText);
    }
    return plaintext;
}

void PublicKeyDecryptTransform::finish(std::u16string& out) {
    // The window shows text; raw bytes that are not UTF-8 show as U+FFFD.
    out += DecodeUtf8(result(), Utf8Policy::Lenient);
}

// Does not check the room at out: the caller must have provided what mostUtf8BytesFor promises,
// whose extra 64 bytes also cover the list of padding names when the ciphertext is short.
char* PublicKeyDecryptTransform::finishUtf8Bytes(char* out) {
    const std::string bytes = result();
    std::memcpy(out, bytes.data(), bytes.size());
    return out + bytes.size();
}

SignTransform::SignTransform(const LoadedKey& key, const SignatureOptions& options, BinaryTextFormat output)
    : signature_(key, options, MessageSignature::Purpose::Sign), output_(output) {}

void SignTransform::feedUtf8(std::string_view bytes, std::u16string&) { signature_.feed(bytes); }

void SignTransform::finish(std::u16string& out) { out += EncodeBinaryText(signature_.sign(), output_); }

VerifyTransform::VerifyTransform(const LoadedKey& key, const SignatureOptions& options, std::string signature)
    : signature_(key, options, MessageSignature::Purpose::Verify), expected_(std::move(signature)) {}

void VerifyTransform::feedUtf8(std::string_view bytes, std::u16string&) { signature_.feed(bytes); }

// An empty string from verify means a good signature, so any text is turned into an error and OK
// is written only after that test.
void VerifyTransform::finish(std::u16string& out) {
    const std::string problem = signature_.verify(expected_);
    if (!problem.empty()) ThrowError(problem);
    out += u"OK";
}

}  // namespace marvessa
