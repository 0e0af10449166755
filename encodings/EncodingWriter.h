#pragma once

#include "common/TextTransform.h"
#include "common/Utf8.h"
#include "encodings/IcuConverter.h"
#include "encodings/TextEncoding.h"

#include <memory>
#include <string>
#include <string_view>

namespace marvessa {

// Well-formed UTF-8 written in another encoding a piece at a time, exactly:
// a character the encoding has no code for is OperationError "'X' cannot be
// written in GBK". The byte-order-mark forms start with their mark.
class EncodingWriter {
  public:
    explicit EncodingWriter(TextEncoding encoding);

    // A sequence the end of the piece cuts waits for the next one.
    void write(std::string_view utf8, std::string& out);
    void finish(std::string& out);

  private:
    void writeUnits(bool last, std::string& out);

    TextEncoding encoding_;
    IcuConverterPointer converter_;  // none for the UTF-8 family
    Utf8Decoder decoder_{Utf8Policy::Strict};
    std::u16string units_;
    bool markWritten_ = false;
};

// A transform that takes bytes (Base64, URL or %XX encoding) given the text's
// bytes in another encoding: --charset gbk for a service that reads GBK.
class EncodedTextTransform final : public TextTransform {
  public:
    EncodedTextTransform(std::unique_ptr<TextTransform> bytesTransform, TextEncoding encoding);

    TextInput input() const override { return TextInput::Utf8Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

    bool writesUtf8Bytes() const override { return inner_->writesUtf8Bytes(); }
    size_t mostUtf8BytesFor(size_t inputBytes) const override;
    char* feedUtf8Bytes(std::string_view bytes, char* out) override;
    char* finishUtf8Bytes(char* out) override;

  private:
    std::unique_ptr<TextTransform> inner_;
    EncodingWriter writer_;
    std::string encoded_;
};

}  // namespace marvessa
