#pragma once

#include "common/TextTransform.h"
#include "digests/StandardDigest.h"
#include "encodings/BinaryText.h"
#include "encodings/EncodingWriter.h"
#include "encodings/TextEncoding.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

// The standard digests and HMACs of a text, as the 哈希/HMAC tab and the hash
// and hmac commands show them.
struct DigestTextOptions {
    const DigestAlgorithm* digest = nullptr;
    std::optional<std::string> hmacKey;  // raw bytes; none: the plain digest
    // The bytes digested: the text's UTF-8 or GBK bytes, or the bytes the
    // text writes in hex or Base64.
    TextEncoding charset = TextEncoding::Utf8;  // UTF-8 or GBK
    std::optional<BinaryTextInput> binaryInput;  // the bytes written as hex or Base64
    BinaryTextFormat output = BinaryTextFormat::LowerHex;
};

// Feed the text's UTF-8 bytes; finish appends the digest in its form.
class StandardDigestTransform final : public TextTransform {
  public:
    explicit StandardDigestTransform(const DigestTextOptions& options);

    // UTF-8 text is digested as the bytes it is, unchecked (a file in
    // another encoding digests as sha256sum would); GBK needs the characters.
    TextInput input() const override {
        return charset_.encoding() == TextEncoding::Gbk && !hex_ ? TextInput::Utf8Bytes : TextInput::Bytes;
    }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    void digest(std::string_view bytes);

    std::optional<StandardDigest> digest_;
    std::optional<StandardHmac> hmac_;
    EncodingWriter charset_;
    std::optional<BinaryTextDecoder> hex_;
    BinaryTextFormat output_;
    std::string scratch_;
};

std::u16string DigestText(const DigestTextOptions& options, std::u16string_view text);

}  // namespace marvessa
