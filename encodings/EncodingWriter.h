#pragma once

#include "encodings/Gbk.h"
#include "common/Utf8.h"
#include "encodings/IcuConverter.h"
#include "encodings/TextEncoding.h"

#include <string>
#include <string_view>

namespace marvessa {

// Well-formed UTF-8 written in another encoding a piece at a time, exactly:
// a character the encoding has no code for is OperationError "'X' cannot be
// written in GBK". The byte-order-mark forms start with their mark. GBK goes
// through Utf8ToGbkEncoder's table, the other code pages through ICU. With
// ConvertedInputTransform: --charset gbk for a service that reads GBK.
class EncodingWriter {
  public:
    explicit EncodingWriter(TextEncoding encoding);

    TextEncoding encoding() const { return encoding_; }

    // A sequence the end of the piece cuts waits for the next one.
    void convert(std::string_view utf8, std::string& out);
    void finish(std::string& out);
    // The bytes of the next piece: `utf8` itself for UTF-8 without a mark,
    // else what convert() writes, in `scratch`.
    std::string_view bytesOf(std::string_view utf8, std::string& scratch);
    // UTF-16 takes at most twice the bytes of UTF-8 (an ASCII character), a
    // mark two or three more, a cut sequence four, and a code page no more
    // than UTF-8.
    static size_t mostBytesFor(size_t utf8Bytes) { return 2 * utf8Bytes + 8; }

    // A whole text's bytes, refused as convert() refuses.
    static std::string whole(TextEncoding encoding, std::string_view utf8);

  private:
    void writeUnits(bool last, std::string& out);

    TextEncoding encoding_;
    IcuConverterPointer converter_;  // none for the UTF-8 family and GBK
    Utf8ToGbkEncoder gbk_{GbkPolicy::Strict};
    Utf8Decoder decoder_{Utf8Policy::Strict};
    std::u16string units_;
    bool markWritten_ = false;
};

}  // namespace marvessa
