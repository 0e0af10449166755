#pragma once

#include "common/Utf8.h"

#include <string>

namespace marvessa {

// The UTF-8 bytes a decoder collects piece by piece, decoded into UTF-16 as
// they come. A sequence the end of a piece cuts is held here and put before
// the bytes of the next piece, and each piece goes through a fresh
// Utf8Decoder: one carried from piece to piece loses a cut sequence when the
// next piece ends before the sequence is settled.
class Utf8PieceDecoder {
  public:
    explicit Utf8PieceDecoder(Utf8Policy policy) : policy_(policy) {}

    // Room for up to `size` more bytes: write them from the answer on.
    char* room(size_t size);
    // Decodes the bytes written up to `end`, but for a sequence it cuts.
    void decode(const char* end, std::u16string& out);
    // The end of the bytes: a sequence still cut is ill-formed.
    void finish(std::u16string& out);

  private:
    Utf8Policy policy_;
    std::string bytes_;  // reused from piece to piece
    size_t held_ = 0;    // the cut sequence, at the start of bytes_
};

}  // namespace marvessa
