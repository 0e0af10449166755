#pragma once

#include "common/Utf8.h"
#include "common/VectorEngine.h"

#include <cstddef>
#include <string_view>

namespace marvessa {

// Strict UTF-8 checking a piece at a time, for bytes that pass through as
// they are: the same verdict as Utf8Decoder(Utf8Policy::Strict).check, with
// the AVX2 path taking 32 bytes a step (the lookup-table method of Keiser and
// Lemire, "Validating UTF-8 in less than one instruction per byte", 2021).
// Ill-formed input throws EncodingError with kNoMappingMessage: by the check()
// that brings it, unless it is a sequence the piece's end leaves open, and at
// the latest by finish().
class Utf8Validator {
  public:
    explicit Utf8Validator(VectorEngine engine = PreferredVectorEngine());

    void check(std::string_view bytes);
    // The end of the bytes: a sequence still cut off is ill-formed.
    void finish();

  private:
    static constexpr size_t kBlock = 32;

    void checkRestAhead() const;

    VectorEngine engine_;
    Utf8Decoder portable_{Utf8Policy::Strict};
    // The vector path: the last block checked, whose final bytes the next
    // block's sequences may start in, and the bytes short of a whole block.
    alignas(kBlock) unsigned char previous_[kBlock] = {};
    unsigned char rest_[kBlock] = {};
    size_t restSize_ = 0;
};

}  // namespace marvessa
