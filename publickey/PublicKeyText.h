#pragma once

#include "ciphers/StandardCipherText.h"
#include "common/TextTransform.h"
#include "encodings/BinaryText.h"
#include "encodings/EncodingWriter.h"
#include "publickey/KeyReading.h"
#include "publickey/MessageSignature.h"
#include "publickey/RsaEncryption.h"
#include "publickey/Sm2Ciphertext.h"

#include <memory>
#include <optional>
#include <string>

namespace marvessa {

// SM2 and RSA on text, as the 非对称加密 tab and the pk-encrypt,
// pk-decrypt, sign and verify commands run them.

struct PublicKeyCipherOptions {
    // SM2: encryption writes this order (C1C3C2 unless given); decryption
    // tries only it when given, and every order otherwise.
    std::optional<Sm2Order> sm2Order;
    bool sm2Prefix = true;  // encryption: the 04 before C1
    RsaEncryptionPadding rsaPadding = RsaEncryptionPadding::Pkcs1;
    bool segmented = false;  // RSA: 分段加密
};

// The default text of ciphertexts and signatures: hex for SM2, as SM
// libraries write them, Base64 for RSA, as Java and payment platforms do.
BinaryTextFormat DefaultBinaryOutput(KeyAlgorithm algorithm);

// The plaintext (text in its charset, or bytes raw, in hex or Base64) in,
// the ciphertext as hex or Base64 out.
class PublicKeyEncryptTransform final : public TextTransform {
  public:
    PublicKeyEncryptTransform(LoadedKey key, PublicKeyCipherOptions options, PlaintextForm plaintext,
                              TextEncoding charset, BinaryTextFormat output);

    TextInput input() const override;
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    LoadedKey key_;
    PublicKeyCipherOptions options_;
    PlaintextForm plaintext_;
    EncodingWriter charset_;
    std::optional<BinaryTextDecoder> decoder_;
    BinaryTextFormat output_;
    std::string bytes_, scratch_;
};

// The ciphertext as hex or Base64 in, the plaintext out as the form asks;
// with `listFormats`, the layout (SM2) or paddings (RSA) it decrypts under
// instead.
class PublicKeyDecryptTransform final : public TextTransform {
  public:
    PublicKeyDecryptTransform(LoadedKey key, PublicKeyCipherOptions options, BinaryTextInput input,
                              TextEncoding charset, PlaintextForm plaintext, bool listFormats = false);

    TextInput input() const override { return TextInput::Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

    // Raw plaintext leaves as the bytes it is.
    bool writesUtf8Bytes() const override { return true; }
    size_t mostUtf8BytesFor(size_t inputBytes) const override { return 2 * (text_ + inputBytes) + 64; }
    char* feedUtf8Bytes(std::string_view bytes, char* out) override;
    char* finishUtf8Bytes(char* out) override;

  private:
    std::string result();  // the output, as UTF-8 (raw: the bytes)

    LoadedKey key_;
    PublicKeyCipherOptions options_;
    BinaryTextDecoder decoder_;
    TextEncoding charset_;
    PlaintextForm plaintext_;
    bool listFormats_;
    std::string ciphertext_;
    size_t text_ = 0;
};

// The message's bytes in, streamed through the hash; the signature as hex
// or Base64 out.
class SignTransform final : public TextTransform {
  public:
    SignTransform(const LoadedKey& key, const SignatureOptions& options, BinaryTextFormat output);

    TextInput input() const override { return TextInput::Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    MessageSignature signature_;
    BinaryTextFormat output_;
};

// The message's bytes in; "OK" out when the signature (its bytes) matches,
// else an OperationError that says why not.
class VerifyTransform final : public TextTransform {
  public:
    VerifyTransform(const LoadedKey& key, const SignatureOptions& options, std::string signature);

    TextInput input() const override { return TextInput::Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    MessageSignature signature_;
    std::string expected_;
};

// Bytes given as hex or Base64 text (a signature), read as `input` says.
std::string DecodeBinaryText(std::string_view text, BinaryTextInput input, std::string_view what);

}  // namespace marvessa
