#pragma once

#include "encodings/ConverterPool.h"
#include "encodings/TextEncoding.h"

#include <string>
#include <string_view>

namespace marvessa {

// Text to the bytes of a charset, a piece at a time, exactly or not at all: a
// character the charset lacks, a lone surrogate or U+FFFD (the mark of bytes
// a decoder already lost) ends the conversion. A surrogate pair cut by the end
// of a piece is completed by the next.
//
// Latin-1 and Windows-1252 are written alike, as the decoders that made the
// text read them: the characters Windows gives 0x80..0x9F, and U+0080..U+009F
// as the bytes of their codes (Latin-1's reading, and Windows' for its five
// unassigned bytes). Either reading of a byte gives it back, so a text read
// with one never fails half-way for a byte only the other reads, and nothing
// is dropped.
class StrictEncoder {
  public:
    explicit StrictEncoder(TextEncoding charset);

    // Appends the bytes of the units; false once the text cannot be written
    // exactly, and from then on. `last`: the units end the text.
    bool encode(std::u16string_view units, std::string& out, bool last);

  private:
    TextEncoding charset_;
    PoolableConverterPointer converter_;  // from the thread's pool
    std::u16string mapped_;
    bool failed_ = false;
};

// Latin-1 or Windows-1252: written alike (see StrictEncoder).
bool IsSingleByteLatin(TextEncoding charset);
// One of the characters Windows-1252 reads 0x80..0x9F as (€, …, “).
bool IsWindows1252High(char16_t unit);

}  // namespace marvessa
