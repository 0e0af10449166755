#include "ciphers/StandardCipherText.h"

#include "common/Errors.h"
#include "common/Surrogates.h"

namespace marvessa {

std::optional<TextCharset> TextCharsetByName(std::string_view name) {
    if (name == "utf-8" || name == "utf8") return TextCharset::Utf8;
    if (name == "gbk") return TextCharset::Gbk;
    return std::nullopt;
}

std::string_view CharsetEncoder::encode(std::string_view utf8, std::string& scratch) {
    if (charset_ == TextCharset::Utf8) return utf8;
    units_.clear();
    decoder_.decode(utf8, units_);
    scratch.clear();
    for (const char16_t unit : units_) {
        if (unit < 0x80) {
            scratch += static_cast<char>(unit);
            continue;
        }
        if (IsSurrogate(unit)) ThrowError("characters beyond U+FFFF cannot be written in GBK");
        const std::string_view bytes = GbkBytesOfUnit(unit);
        if (bytes == "?") ThrowError("'" + EncodeUtf8(std::u16string(1, unit)) + "' cannot be written in GBK");
        scratch += bytes;
    }
    return scratch;
}

void CharsetEncoder::finish() {
    if (charset_ == TextCharset::Gbk) decoder_.finish(units_);
}

StandardEncryptTransform::StandardEncryptTransform(CipherParameters parameters, TextCharset charset,
                                                   BinaryTextFormat output)
    : charset_(charset), stream_(std::move(parameters)), encoder_(output) {}

void StandardEncryptTransform::feedUtf8(std::string_view bytes, std::u16string& out) {
    ciphertext_.clear();
    stream_.feed(charset_.encode(bytes, scratch_), ciphertext_);
    encoder_.encode(ciphertext_, out);
}

void StandardEncryptTransform::finish(std::u16string& out) {
    charset_.finish();
    ciphertext_.clear();
    stream_.finish(ciphertext_);
    encoder_.encode(ciphertext_, out);
    encoder_.finish(out);
}

StandardDecryptTransform::StandardDecryptTransform(CipherParameters parameters, BinaryTextInput input,
                                                   TextCharset charset,
                                                   std::optional<BinaryTextFormat> plaintextAs)
    : decoder_(input, "the ciphertext"), stream_(std::move(parameters)), charset_(charset) {
    if (plaintextAs) plaintextAs_.emplace(*plaintextAs);
}

void StandardDecryptTransform::writePlaintext(std::u16string& out) {
    if (plaintextAs_) {
        plaintextAs_->encode(plaintext_, out);
    } else if (charset_ == TextCharset::Gbk) {
        gbk_.decode(plaintext_, out);
    } else {
        try {
            utf8_.decode(plaintext_, out);
        } catch (const EncodingError&) {
            ThrowError("the plaintext is not UTF-8 text: a wrong key, or another charset?");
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
            ThrowError("the plaintext is not UTF-8 text: a wrong key, or another charset?");
        }
    }
}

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
    StandardDecryptTransform transform(parameters, input, charset);
    std::u16string out;
    transform.feedUtf8(EncodeUtf8(text), out);
    transform.finish(out);
    return out;
}

}  // namespace marvessa
