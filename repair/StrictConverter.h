#pragma once

#include "repair/Charset.h"

#include <memory>
#include <string>
#include <string_view>

struct UConverter;

namespace marvessa {

namespace detail {
struct ConverterCloser {
    void operator()(UConverter* converter) const;
};
using ConverterPointer = std::unique_ptr<UConverter, ConverterCloser>;
}  // namespace detail

// Text to the bytes of a charset, a piece at a time, exactly or not at all: a
// character the charset lacks, a lone surrogate or U+FFFD (the mark of bytes
// a decoder already lost) ends the conversion. A surrogate pair cut by the end
// of a piece is completed by the next.
class StrictEncoder {
  public:
    explicit StrictEncoder(Charset charset);

    // Appends the bytes of the units; false once the text cannot be written
    // exactly, and from then on. `last`: the units end the text.
    bool encode(std::u16string_view units, std::string& out, bool last);

  private:
    Charset charset_;
    detail::ConverterPointer converter_;
    std::u16string mapped_;
    bool failed_ = false;
};

// Bytes of a charset to text, a piece at a time, exactly or not at all: bytes
// that form no character end the conversion. A sequence cut by the end of a
// piece is completed by the next.
class StrictDecoder {
  public:
    explicit StrictDecoder(Charset charset);

    // Appends the text of the bytes; false once they are not text in the
    // charset, and from then on. `last`: the bytes end the input; a sequence
    // left unfinished then is not text.
    bool decode(std::string_view bytes, std::u16string& out, bool last);

  private:
    Charset charset_;
    detail::ConverterPointer converter_;
    bool failed_ = false;
};

}  // namespace marvessa
