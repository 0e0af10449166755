#include "ciphers/StandardCipherText.h"

#include "common/Errors.h"
#include "encodings/Utf8Sequences.h"

#include <algorithm>
#include <cstring>

namespace marvessa {

namespace {

[[noreturn]] void PlaintextNotUtf8() {
    ThrowError("the plaintext is not UTF-8 text: a wrong key, or another charset?");
}

[[noreturn]] void PlaintextNotGbk() {
    ThrowError("the plaintext is not GBK text: a wrong key, or another charset?");
}

}  // namespace

StandardEncryptTransform::StandardEncryptTransform(CipherParameters parameters, TextEncoding charset,
                                                   BinaryTextFormat output)
    : charset_(charset), stream_(std::move(parameters)), encoder_(output) {}

void StandardEncryptTransform::feedUtf8(std::string_view bytes, std::u16string& out) {
    ciphertext_.clear();
    stream_.feed(charset_.bytesOf(bytes, scratch_), ciphertext_);
    encoder_.encode(ciphertext_, out);
}

void StandardEncryptTransform::finish(std::u16string& out) {
    scratch_.clear();
    charset_.finish(scratch_);
    ciphertext_.clear();
    stream_.feed(scratch_, ciphertext_);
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
    stream_.feed(charset_.bytesOf(bytes, scratch_), ciphertext_);
    return encoder_.encode(ciphertext_, out);
}

char* StandardEncryptTransform::finishUtf8Bytes(char* out) {
    scratch_.clear();
    charset_.finish(scratch_);
    ciphertext_.clear();
    stream_.feed(scratch_, ciphertext_);
    stream_.finish(ciphertext_);
    out = encoder_.encode(ciphertext_, out);
    return encoder_.finish(out);
}

StandardDecryptTransform::StandardDecryptTransform(CipherParameters parameters, BinaryTextInput input,
                                                   TextEncoding charset,
                                                   PlaintextForm plaintext)
    : decoder_(input, "the ciphertext"),
      stream_(parameters),
      charset_(charset),
      derivation_(parameters.passphrase ? std::optional<KeyDerivation>(parameters.derivation) : std::nullopt) {
    if (plaintext == PlaintextForm::Hex) plaintextAs_.emplace(BinaryTextFormat::LowerHex);
    if (plaintext == PlaintextForm::Base64) plaintextAs_.emplace(BinaryTextFormat::Base64);
    raw_ = plaintext == PlaintextForm::Raw;
    // As Java's new String(bytes, "GBK") reads it, and as encryption writes
    // it: control codes and user-defined codes are text.
    if (charset == TextEncoding::Gbk)
        gbk_ = std::make_unique<DoubleByteDecoder>(TextEncoding::Gbk, /*allowPrivateUse=*/true);
}

// Plaintext that is not text in its charset fails only at the end, once the
// ciphertext has all been read and its padding or tag checked: those errors
// say more (a wrong tag is a wrong tag), and they come first however the
// input is cut.
void StandardDecryptTransform::writePlaintext(std::u16string& out) {
    if (notText_) {
        plaintext_.clear();
        return;
    }
    if (plaintextAs_) {
        plaintextAs_->encode(plaintext_, out);
    } else if (gbk_) {
        converted_.clear();
        if (gbk_->decode(plaintext_, converted_))
            out += DecodeUtf8(converted_, Utf8Policy::Strict);
        else
            notText_ = true;
    } else {
        try {
            utf8_.decode(plaintext_, out);
        } catch (const EncodingError&) {
            notText_ = true;
        }
    }
    plaintext_.clear();
}

void StandardDecryptTransform::failIfNotText() const {
    if (!notText_) return;
    if (gbk_) PlaintextNotGbk();
    PlaintextNotUtf8();
}

void StandardDecryptTransform::feedUtf8(std::string_view bytes, std::u16string& out) {
    ciphertext_.clear();
    decoder_.decode(bytes, ciphertext_);
    stream_.feed(ciphertext_, plaintext_);
    writePlaintext(out);
}

void StandardDecryptTransform::rethrowWithDerivation(const OperationError& error) const {
    std::string message = error.what();
    if (derivation_ && message.find("Salted__") == std::string::npos)
        message += "; the key came from the passphrase by " + derivation_->description() +
                   " (openssl enc 3 derives with --md sha256 unless told; see --md, --pbkdf2 and --iter)";
    ThrowError(message);
}

void StandardDecryptTransform::finish(std::u16string& out) {
    try {
        finishPlaintext(out);
    } catch (const OperationError& error) {
        rethrowWithDerivation(error);
    }
}

char* StandardDecryptTransform::finishUtf8Bytes(char* out) {
    try {
        return finishPlaintext(out);
    } catch (const OperationError& error) {
        rethrowWithDerivation(error);
    }
}

void StandardDecryptTransform::finishPlaintext(std::u16string& out) {
    ciphertext_.clear();
    decoder_.finish(ciphertext_);
    stream_.feed(ciphertext_, plaintext_);
    stream_.finish(plaintext_);
    writePlaintext(out);
    if (!notText_) {
        if (plaintextAs_) {
            plaintextAs_->finish(out);
        } else if (gbk_) {
            if (!gbk_->finish()) notText_ = true;
        } else {
            try {
                utf8_.finish(out);
            } catch (const EncodingError&) {
                notText_ = true;
            }
        }
    }
    failIfNotText();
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
    if (notText_) {
        plaintext_.clear();
        return out;
    }
    if (raw_) {
        std::memcpy(out, plaintext_.data(), plaintext_.size());
        out += plaintext_.size();
        plaintext_.clear();
        return out;
    }
    const std::string_view plaintext = plaintext_;
    const size_t complete = Utf8WholeSequencesEnd(plaintext);
    try {
        validator_.check(plaintext.substr(0, complete));
        validator_.finish();
        Utf8Decoder(Utf8Policy::Strict).check(plaintext.substr(complete));
    } catch (const EncodingError&) {
        notText_ = true;
        plaintext_.clear();
        return out;
    }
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

char* StandardDecryptTransform::finishPlaintext(char* out) {
    ciphertext_.clear();
    decoder_.finish(ciphertext_);
    stream_.feed(ciphertext_, plaintext_);
    stream_.finish(plaintext_);
    out = writePlaintext(out);
    if (!plaintext_.empty()) notText_ = true;  // a sequence cut by the end
    failIfNotText();
    return out;
}

namespace {

// More hex digits than this, and nothing else, is hex: the Base64 of a
// ciphertext that long holds another character all but surely.
constexpr size_t kAmbiguousDigits = 4096;

bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

RecognisingDecryptTransform::RecognisingDecryptTransform(CipherParameters parameters, TextEncoding charset,
                                                         PlaintextForm plaintext)
    : parameters_(std::move(parameters)), charset_(charset), plaintext_(plaintext) {}

bool RecognisingDecryptTransform::take(std::string_view bytes) {
    aside_.append(bytes);
    for (const char c : bytes) {
        if (IsAsciiSpace(c)) continue;
        if (!IsHexDigit(c) || ++digits_ > kAmbiguousDigits) {
            decided_ = std::make_unique<StandardDecryptTransform>(parameters_, BinaryTextInput::Recognise, charset_,
                                                                  plaintext_);
            return true;
        }
    }
    return false;
}

namespace {

// Whether Base64 of hex digits alone is as an encoder writes it: the bits
// after the last whole byte are zero (RFC 4648, 3.5), and no character is
// left over on its own.
bool IsCanonicalBase64(std::string_view text) {
    std::string digits;
    for (const char c : text)
        if (!IsAsciiSpace(c)) digits += c;
    const auto value = [](char c) {
        return c >= 'A' && c <= 'Z' ? c - 'A' : c >= 'a' && c <= 'z' ? c - 'a' + 26 : c - '0' + 52;
    };
    switch (digits.size() % 4) {
        case 1:
            return false;
        case 2:
            return (value(digits.back()) & 0xF) == 0;
        case 3:
            return (value(digits.back()) & 0x3) == 0;
        default:
            return true;
    }
}

}  // namespace

std::optional<std::string> RecognisingDecryptTransform::decryptAs(BinaryTextInput input, std::string* error) const {
    StandardDecryptTransform transform(parameters_, input, charset_, plaintext_);
    try {
        if (transform.writesUtf8Bytes()) {
            std::string bytes(transform.mostUtf8BytesFor(aside_.size()) + transform.mostUtf8BytesFor(0), '\0');
            char* end = transform.feedUtf8Bytes(aside_, bytes.data());
            end = transform.finishUtf8Bytes(end);
            bytes.resize(static_cast<size_t>(end - bytes.data()));
            return bytes;
        }
        std::u16string units;
        transform.feedUtf8(aside_, units);
        transform.finish(units);
        return EncodeUtf8(units);
    } catch (const OperationError& failure) {
        if (error) *error = failure.what();
        return std::nullopt;
    }
}

std::string RecognisingDecryptTransform::decryptEitherWay() const {
    std::string hexError;
    const std::optional<std::string> hex = decryptAs(BinaryTextInput::Hex, &hexError);
    const std::optional<std::string> base64 =
        IsCanonicalBase64(aside_) ? decryptAs(BinaryTextInput::Base64, nullptr) : std::nullopt;
    // Both decrypt: either may be the message (text may hold control codes,
    // and bytes anything), so only the user can say which.
    if (hex && base64 && *hex != *base64)
        ThrowError("the ciphertext reads as hex and as Base64, and both decrypt: say which with --input hex or "
                   "--input base64");
    if (hex) return *hex;
    if (base64) return *base64;
    ThrowError(hexError);
}

void RecognisingDecryptTransform::feedUtf8(std::string_view bytes, std::u16string& out) {
    if (decided_) return decided_->feedUtf8(bytes, out);
    if (!take(bytes)) return;
    decided_->feedUtf8(aside_, out);
    aside_.clear();
}

void RecognisingDecryptTransform::finish(std::u16string& out) {
    if (decided_) return decided_->finish(out);
    if (digits_ == 0) {
        // Nothing to tell the forms apart by; the reading of an empty text.
        StandardDecryptTransform(parameters_, BinaryTextInput::Recognise, charset_, plaintext_).finish(out);
        return;
    }
    out += DecodeUtf8(decryptEitherWay(), Utf8Policy::Strict);
}

size_t RecognisingDecryptTransform::mostUtf8BytesFor(size_t inputBytes) const {
    if (decided_) return decided_->mostUtf8BytesFor(inputBytes);
    // What was put aside comes out with this piece: at most a byte of
    // plaintext a character of either form, a UTF-8 character three bytes
    // a GBK pair at most.
    return 2 * (aside_.size() + inputBytes) + 64;
}

char* RecognisingDecryptTransform::feedUtf8Bytes(std::string_view bytes, char* out) {
    if (decided_) return decided_->feedUtf8Bytes(bytes, out);
    if (!take(bytes)) return out;
    out = decided_->feedUtf8Bytes(aside_, out);
    aside_.clear();
    return out;
}

char* RecognisingDecryptTransform::finishUtf8Bytes(char* out) {
    if (decided_) return decided_->finishUtf8Bytes(out);
    std::string bytes;
    if (digits_ == 0) {
        StandardDecryptTransform empty(parameters_, BinaryTextInput::Recognise, charset_, plaintext_);
        return empty.finishUtf8Bytes(out);
    }
    bytes = decryptEitherWay();
    std::memcpy(out, bytes.data(), bytes.size());
    return out + bytes.size();
}

std::u16string EncryptText(const CipherParameters& parameters, std::u16string_view text, TextEncoding charset,
                           BinaryTextFormat output) {
    StandardEncryptTransform transform(parameters, charset, output);
    std::u16string out;
    transform.feedUtf8(EncodeUtf8(text), out);
    transform.finish(out);
    return out;
}

std::u16string DecryptText(const CipherParameters& parameters, std::u16string_view text, BinaryTextInput input,
                           TextEncoding charset) {
    if (input == BinaryTextInput::Recognise) {
        RecognisingDecryptTransform transform(parameters, charset);
        std::u16string out;
        transform.feedUtf8(EncodeUtf8(text), out);
        transform.finish(out);
        return out;
    }
    StandardDecryptTransform transform(parameters, input, charset);
    std::u16string out;
    transform.feedUtf8(EncodeUtf8(text), out);
    transform.finish(out);
    return out;
}

}  // namespace marvessa
