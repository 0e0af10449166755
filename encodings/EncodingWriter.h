#pragma once

#include "common/Utf8.h"
#include "encodings/IcuConverter.h"
#include "encodings/TextEncoding.h"

#include <string>
#include <string_view>

namespace marvessa {

// Well-formed UTF-8 written in another encoding a piece at a time, exactly:
// a character the encoding has no code for is OperationError "'X' cannot be
// written in GBK". The byte-order-mark forms start with their mark. With
// ConvertedInputTransform: --charset gbk for a service that reads GBK.
class EncodingWriter {
  public:
    explicit EncodingWriter(TextEncoding encoding);

    // A sequence the end of the piece cuts waits for the next one.
    void convert(std::string_view utf8, std::string& out);
    void finish(std::string& out);
    // UTF-16 takes at most twice the bytes of UTF-8 (an ASCII character), a
    // mark two or three more, a cut sequence four, and a code page no more
    // than UTF-8.
    static size_t mostBytesFor(size_t utf8Bytes) { return 2 * utf8Bytes + 8; }

  private:
    void writeUnits(bool last, std::string& out);

    TextEncoding encoding_;
    IcuConverterPointer converter_;  // none for the UTF-8 family
    Utf8Decoder decoder_{Utf8Policy::Strict};
    std::u16string units_;
    bool markWritten_ = false;
};

}  // namespace marvessa
