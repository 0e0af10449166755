#pragma once

#include "common/VectorEngine.h"

#include <cstddef>
#include <string_view>

namespace marvessa {

// How Base64 (RFC 4648) is laid out: the alphabet, "=" in the last group, and
// MIME-style lines of 76 characters, a CR LF after every 19th complete group
// (so a byte count that is a multiple of 57 ends with one; the padded final
// group is never followed by a break).
struct Base64Layout {
    enum class Alphabet { Standard, Url };
    Alphabet alphabet = Alphabet::Standard;
    bool padded = true;
    bool lines = false;
};

// Writes the Base64 of bytes given a piece at a time: four characters for
// every three bytes, eight groups a step with AVX2 (the same characters as
// the portable path). Char is char or char16_t.
class Base64Writer {
  public:
    explicit Base64Writer(Base64Layout layout, VectorEngine engine = PreferredVectorEngine());

    // Room enough for what write puts out for `bytes` more bytes, and for
    // finish after it.
    size_t mostCharsFor(size_t bytes) const;

    // Writes through `out` and answers where the characters end.
    template <class Char>
    Char* write(std::string_view bytes, Char* out);
    // The last group, and the writer ready for a new text.
    template <class Char>
    Char* finish(Char* out);

  private:
    Base64Layout layout_;
    VectorEngine engine_;
    // Bytes of a group the end of a piece cut.
    unsigned char held_[2] = {};
    size_t heldSize_ = 0;
    size_t groupsInLine_ = 0;
};

}  // namespace marvessa
