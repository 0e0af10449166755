/*
 * Chains the steps between text and ciphertext text. Encryption goes from UTF-8 through the
 * charset and the cipher stream to hex or Base64; decryption goes the other way and checks that
 * the plaintext really is text. Each transform can write UTF-16 units or plain bytes into a
 * caller's buffer, sized with mostUtf8BytesFor. Feed the pieces in order, finish once, and stay
 * with one kind of output: the two decrypt routes keep a cut character in different places.
 */
#include "ciphers/StandardCipherText.h"

#include "common/Errors.h"

#include <cstring>

namespace marvessa {

namespace {

[[noreturn]] void PlaintextNotUtf8() {
    ThrowError("the plaintext is not UTF-8 text: a wrong key, or another charset?");
}

}  // namespace

// Names are matched in lower case only: "GBK" or "UTF-8" gives nullopt.
std::optional<TextCharset> TextCharsetByName(std::string_view name) {
    if (name == "utf-8" || name == "utf8") return TextCharset::Utf8;
    if (name == "gbk") return TextCharset::Gbk;
    return std::nullopt;
}

// The result is a view of either the input or scratch, so it must be used before either one
// changes. For GBK, scratch is first sized for the worst case and then cut to what the encoder
// wrote.
std::string_view CharsetEncoder::encode(std::string_view utf8, std::string& scratch) {
    if (charset_ == TextCharset::Utf8) return utf8;
    scratch.resize(Utf8ToGbkEncoder::MaxBytesFor(utf8.size()));
    scratch.resize(static_cast<size_t>(gbk_.encode(utf8, scratch.data()) - scratch.data()));
    return scratch;
}

void CharsetEncoder::finish() {
    char rest[Utf8ToGbkEncoder::MaxBytesFor(0)];
    gbk_.finish(rest);
}

StandardEncryptTransform::StandardEncryptTransform(CipherParameters parameters, TextCharset charset,
                                                   BinaryTextFormat output)
    : charset_(charset), stream_(std::move(parameters)), encoder_(output) {}

void StandardEncryptTransform::feedUtf8(std::string_view bytes, std::u16string& out) {
    ciphertext_.clear();
    stream_.feed(charset_.encode(bytes, scratch_), ciphertext_);
    encoder_.encode(ciphertext_, out);
}

// The order follows the data: the stream's last bytes have to be encoded before the encoder ends
// its own output, or they would come after that end.
void StandardEncryptTransform::finish(std::u16string& out) {
    charset_.finish();
    ciphertext_.clear();
    stream_.finish(ciphertext_);
    encoder_.encode(ciphertext_, out);
    encoder_.finish(out);
}

size_t StandardEncryptTransform::mostUtf8BytesFor(size_t inputBytes) const {
    // GBK takes at most as many bytes as UTF-8 for every character, plus the
    // character the previous piece cut, which ends in this one.
    return encoder_.mostCharsFor(stream_.mostBytesFor(inputBytes + 3));
}

char* StandardEncryptTransform::feedUtf8Bytes(std::string_view bytes, char* out) {
    ciphertext_.clear();
    stream_.feed(charset_.encode(bytes, scratch_), ciphertext_);
    return encoder_.encode(ciphertext_, out);
}

char* StandardEncryptTransform::finishUtf8Bytes(char* out) {
    charset_.finish();
    ciphertext_.clear();
    stream_.finish(ciphertext_);
    out = encoder_.encode(ciphertext_, out);
    return encoder_.finish(out);
}

StandardDecryptTransform::StandardDecryptTransform(CipherParameters parameters, BinaryTextInput input,
                                                   TextCharset charset,
                                                   std::optional<BinaryTextFormat> plaintextAs)
    : decoder_(input, "the ciphertext"), stream_(std::move(parameters)), charset_(charset) {
    if (plaintextAs) plaintextAs_.emplace(*plaintextAs);
}

// Empties plaintext_ after each piece, so a character cut by the piece's end is left to the
// decoder in use, which finish then closes. If decoding throws, plaintext_ is not cleared.
void StandardDecryptTransform::writePlaintext(std::u16string& out) {
    if (plaintextAs_) {
        plaintextAs_->encode(plaintext_, out);
    } else if (charset_ == TextCharset::Gbk) {
        gbk_.decode(plaintext_, out);
    } else {
        try {
            utf8_.decode(plaintext_, out);
        } catch (const EncodingError&) {
            PlaintextNotUtf8();
        }
    }
    plaintext_.clear();
}

void StandardDecryptTransform::feedUtf8(std::string_view bytes, std::u16string& out) {
    ciphertext_.clear();
    decoder_.decode(bytes, ciphertext_);
    stream_.feed(ciphertext_, plaintext_);
    writePlaintext(out);
}

void StandardDecryptTransform::finish(std::u16string& out) {
    ciphertext_.clear();
    // Bytes still held by the decoder have to be decrypted before the stream ends, because the
    // stream treats what it has then as the end of the message.
    decoder_.finish(ciphertext_);
    stream_.feed(ciphertext_, plaintext_);
    stream_.finish(plaintext_);
    writePlaintext(out);
    if (plaintextAs_) {
        plaintextAs_->finish(out);
    } else if (charset_ == TextCharset::Gbk) {
        gbk_.finish(out);
    } else {
        try {
            utf8_.finish(out);
        } catch (const EncodingError&) {
            PlaintextNotUtf8();
        }
    }
}

size_t StandardDecryptTransform::mostUtf8BytesFor(size_t inputBytes) const {
    // Counts plaintext_ too: the start of a cut character left there by the previous piece goes
    // out with this one.
    return plaintext_.size() + stream_.mostBytesFor(decoder_.mostBytesFor(inputBytes));
}

char* StandardDecryptTransform::writePlaintext(char* out) {
    // The complete sequences are checked and written now, a sequence the end
    // cuts waits for its trail bytes in plaintext_, so that a wrong byte is
    // found in the same piece as by the decoder the unit output uses.
    const std::string_view plaintext = plaintext_;
    // If a piece ends after E4 B8, the first two bytes of a three-byte character, complete stops
    // before them. They stay in plaintext_ until the next piece brings the third byte.
    const size_t complete = Utf8WholeSequencesEnd(plaintext);
    try {
        validator_.check(plaintext.substr(0, complete));
        // Can be called for every piece, since the checked part ends on a whole sequence.
        validator_.finish();
        // A fresh decoder looks at the cut tail and is never finished, so an incomplete but
        // possible start passes while an impossible one throws at once.
        Utf8Decoder(Utf8Policy::Strict).check(plaintext.substr(complete));
    } catch (const EncodingError&) {
        PlaintextNotUtf8();
    }
    // Runs after both checks, so a piece with a wrong byte writes nothing and leaves plaintext_ as
    // it was.
    std::memcpy(out, plaintext.data(), complete);
    plaintext_.erase(0, complete);
    return out + complete;
}

char* StandardDecryptTransform::feedUtf8Bytes(std::string_view bytes, char* out) {
    ciphertext_.clear();
    decoder_.decode(bytes, ciphertext_);
    stream_.feed(ciphertext_, plaintext_);
    return writePlaintext(out);
}

char* StandardDecryptTransform::finishUtf8Bytes(char* out) {
    ciphertext_.clear();
    decoder_.finish(ciphertext_);
    stream_.feed(ciphertext_, plaintext_);
    stream_.finish(plaintext_);
    out = writePlaintext(out);
    if (!plaintext_.empty()) PlaintextNotUtf8();  // a sequence cut by the end
    return out;
}

// Feeds the whole text as one piece. The transform takes its own copy of the parameters, so the
// caller can use them again.
std::u16string EncryptText(const CipherParameters& parameters, std::u16string_view text, TextCharset charset,
                           BinaryTextFormat output) {
    StandardEncryptTransform transform(parameters, charset, output);
    std::u16string out;
    transform.feedUtf8(EncodeUtf8(text), out);
    transform.finish(out);
    return out;
}

std::u16string DecryptText(const CipherParameters& parameters, std::u16string_view text, BinaryTextInput input,
                           TextCharset charset) {
    // plaintextAs is left out, so the result must be text in the charset; binary plaintext needs
    // the transform itself.
    StandardDecryptTransform transform(parameters, input, charset);
    std::u16string out;
    transform.feedUtf8(EncodeUtf8(text), out);
    transform.finish(out);
    return out;
}

}  // namespace marvessa
