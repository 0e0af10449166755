#pragma once

#include <cstddef>
#include <string_view>

namespace marvessa {

// The length of the sequence a byte of well-formed UTF-8 leads, from its high
// bits alone: no range checks (Utf8Decoder makes those).
constexpr size_t Utf8SequenceLength(unsigned char lead) {
    return lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

// Where the sequences that `bytes` holds whole end: before a last sequence
// the end of the piece cuts.
constexpr size_t Utf8WholeSequencesEnd(std::string_view bytes) {
    for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80) continue;  // a continuation byte: look further back
        return Utf8SequenceLength(byte) > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

// The UTF-8 size of the units, a surrogate half counting two (a pair is
// four bytes), without encoding them.
constexpr size_t Utf8Size(std::u16string_view units) {
    size_t bytes = 0;
    for (const char16_t unit : units)
        bytes += unit < 0x80 ? 1 : unit < 0x800 || (unit >= 0xD800 && unit <= 0xDFFF) ? 2 : 3;
    return bytes;
}

}  // namespace marvessa
