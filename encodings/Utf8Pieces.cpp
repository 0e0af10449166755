#include "encodings/Utf8Pieces.h"

#include <cstring>

namespace marvessa {
namespace {

// Length of the sequence `lead` starts (Unicode table 3-7), 0 if none can.
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return lead < 0x80 ? 1 : 0;
}

// The allowed range of the byte after `lead`; later trail bytes are 80..BF.
bool SecondByteFits(unsigned char lead, unsigned char byte) {
    switch (lead) {
        case 0xE0:
            return byte >= 0xA0 && byte <= 0xBF;
        case 0xED:
            return byte >= 0x80 && byte <= 0x9F;
        case 0xF0:
            return byte >= 0x90 && byte <= 0xBF;
        case 0xF4:
            return byte >= 0x80 && byte <= 0x8F;
        default:
            return byte >= 0x80 && byte <= 0xBF;
    }
}

// How many bytes at the end begin a well-formed sequence that the end cuts
// off: a lead byte among the last three and the trail bytes after it, fewer
// than the sequence needs.
size_t CutSequenceLength(const unsigned char* bytes, size_t size) {
    for (size_t back = 1; back <= 3 && back <= size; ++back) {
        const unsigned char byte = bytes[size - back];
        if ((byte & 0xC0) == 0x80) continue;
        if (SequenceLength(byte) <= back) return 0;
        if (back >= 2 && !SecondByteFits(byte, bytes[size - back + 1])) return 0;
        return back;
    }
    return 0;
}

}  // namespace

char* Utf8PieceDecoder::room(size_t size) {
    bytes_.resize(held_ + size);
    return bytes_.data() + held_;
}

void Utf8PieceDecoder::decode(const char* end, std::u16string& out) {
    char* const data = bytes_.data();
    const size_t size = static_cast<size_t>(end - data);
    held_ = 0;  // nothing is held once decoding has failed
    // The decoder sees the cut sequence too, so that it judges the sequence
    // before it as the whole text does, and leaves it undecoded.
    Utf8Decoder(policy_).decode({data, size}, out);
    const size_t cut = CutSequenceLength(reinterpret_cast<const unsigned char*>(data), size);
    std::memmove(data, data + size - cut, cut);
    held_ = cut;
}

void Utf8PieceDecoder::finish(std::u16string& out) {
    const size_t held = held_;
    held_ = 0;
    Utf8Decoder decoder(policy_);
    decoder.decode({bytes_.data(), held}, out);
    decoder.finish(out);
}

}  // namespace marvessa
