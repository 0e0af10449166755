#pragma once

#include "ciphers/CipherStream.h"
#include "common/Errors.h"
#include "common/TextTransform.h"
#include "common/Utf8.h"
#include "encodings/Utf8Validator.h"
#include "encodings/DoubleByteDecoder.h"
#include "encodings/Gbk.h"
#include "encodings/BinaryText.h"
#include "encodings/EncodingWriter.h"
#include "encodings/TextEncoding.h"
#include "encodings/ToUtf8Converter.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// The standard ciphers on text, as the 标准加密 tab and the encrypt and
// decrypt commands run them: the plaintext as the text's UTF-8 or GBK bytes,
// the ciphertext written as hex or Base64.

// How the plaintext is read (encryption) or written (decryption): as text in
// its encoding (UTF-8 or GBK), as the bytes it is (raw), or as hex or Base64
// of the bytes.
enum class PlaintextForm { Text, Raw, Hex, Base64 };

// Text in (UTF-8 bytes), ciphertext text out.
class StandardEncryptTransform final : public TextTransform {
  public:
    StandardEncryptTransform(CipherParameters parameters, TextEncoding charset, BinaryTextFormat output);

    // UTF-8 plaintext goes in as the bytes it is (a file in any encoding is
    // encrypted as it stands); GBK needs the characters.
    TextInput input() const override {
        return charset_.encoding() == TextEncoding::Gbk ? TextInput::Utf8Bytes : TextInput::Bytes;
    }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

    // The ciphertext's hex or Base64 is ASCII: written as bytes directly.
    bool writesUtf8Bytes() const override { return true; }
    size_t mostUtf8BytesFor(size_t inputBytes) const override;
    char* feedUtf8Bytes(std::string_view bytes, char* out) override;
    char* finishUtf8Bytes(char* out) override;

  private:
    EncodingWriter charset_;
    EncryptStream stream_;
    BinaryTextEncoder encoder_;
    std::string scratch_, ciphertext_;
};

// Ciphertext text in (hex or Base64, as UTF-8 bytes), the plaintext out:
// decoded from its charset, or written as hex or Base64 when `plaintextAs`
// is given (binary plaintext). Plaintext bytes that are not text in the
// charset are an error, so a wrong key does not print garbage.
class StandardDecryptTransform final : public TextTransform {
  public:
    StandardDecryptTransform(CipherParameters parameters, BinaryTextInput input, TextEncoding charset,
                             PlaintextForm plaintext = PlaintextForm::Text);

    // Hex or Base64, which the decoder checks character by character.
    TextInput input() const override { return TextInput::Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

    // UTF-8 plaintext is written as the bytes it is once they are checked,
    // with no detour through UTF-16.
    // Raw plaintext leaves only this way, unchecked, byte for byte.
    bool writesUtf8Bytes() const override { return raw_ || (!plaintextAs_ && charset_ == TextEncoding::Utf8); }
    size_t mostUtf8BytesFor(size_t inputBytes) const override;
    char* feedUtf8Bytes(std::string_view bytes, char* out) override;
    char* finishUtf8Bytes(char* out) override;

  private:
    void writePlaintext(std::u16string& out);
    char* writePlaintext(char* out);
    void failIfNotText() const;
    // A wrong-key error under a passphrase, with the derivation it used.
    [[noreturn]] void rethrowWithDerivation(const OperationError& error) const;
    void finishPlaintext(std::u16string& out);
    char* finishPlaintext(char* out);

    BinaryTextDecoder decoder_;
    DecryptStream stream_;
    TextEncoding charset_;
    std::optional<BinaryTextEncoder> plaintextAs_;
    bool raw_ = false;
    Utf8Decoder utf8_{Utf8Policy::Strict};  // for output as units
    Utf8Validator validator_;               // for output as bytes
    std::unique_ptr<DoubleByteDecoder> gbk_;  // strict, like the UTF-8 check
    std::string ciphertext_, plaintext_, converted_;
    bool notText_ = false;  // the plaintext was not text in its charset
    std::optional<KeyDerivation> derivation_;  // with a passphrase
};

// StandardDecryptTransform for a ciphertext whose form is not given. A text
// that shows its form early (a character only Base64 has, or more hex digits
// than Base64 of a real ciphertext ever gives alone) goes straight through.
// A short text of hex digits alone reads both ways: it is decrypted both ways,
// and the one reading that decrypts to text wins; when both do, it is refused,
// since either could be the wrong one.
class RecognisingDecryptTransform final : public TextTransform {
  public:
    RecognisingDecryptTransform(CipherParameters parameters, TextEncoding charset,
                                PlaintextForm plaintext = PlaintextForm::Text);

    TextInput input() const override { return TextInput::Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

    bool writesUtf8Bytes() const override {
        return plaintext_ == PlaintextForm::Raw || (plaintext_ == PlaintextForm::Text && charset_ == TextEncoding::Utf8);
    }
    size_t mostUtf8BytesFor(size_t inputBytes) const override;
    char* feedUtf8Bytes(std::string_view bytes, char* out) override;
    char* finishUtf8Bytes(char* out) override;

  private:
    // Takes more of the text while its form is open; true once it is decided
    // and the transform holds what was put aside.
    bool take(std::string_view bytes);
    // The text is all there and still reads both ways: the output of the one
    // reading that decrypts.
    std::string decryptEitherWay() const;
    std::optional<std::string> decryptAs(BinaryTextInput input, std::string* error) const;

    CipherParameters parameters_;
    TextEncoding charset_;
    PlaintextForm plaintext_;
    std::unique_ptr<StandardDecryptTransform> decided_;
    std::string aside_;
    size_t digits_ = 0;
};

// Plaintext given as hex or Base64 of its bytes, decoded before encryption
// (with ConvertedInputTransform).
class PlaintextBytesReader {
  public:
    explicit PlaintextBytesReader(BinaryTextInput form) : decoder_(form, "the plaintext") {}
    void convert(std::string_view text, std::string& bytes) { decoder_.decode(text, bytes); }
    void finish(std::string& bytes) { decoder_.finish(bytes); }
    size_t mostBytesFor(size_t textSize) const { return decoder_.mostBytesFor(textSize); }

  private:
    BinaryTextDecoder decoder_;
};

// The whole-text forms.
std::u16string EncryptText(const CipherParameters& parameters, std::u16string_view text, TextEncoding charset,
                           BinaryTextFormat output);
std::u16string DecryptText(const CipherParameters& parameters, std::u16string_view text, BinaryTextInput input,
                           TextEncoding charset);

}  // namespace marvessa
