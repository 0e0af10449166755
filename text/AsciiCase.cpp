#include "text/AsciiCase.h"

#include <algorithm>
#include <cstdint>

namespace marvessa {
namespace {

// Flips bit 5 (0x20) of the units from `first` to `first` + 25, without a
// branch, so that the compiler can work on many units at once.
void FlipLetterCase(const char16_t* from, char16_t* to, size_t count, char16_t first) {
    constexpr size_t kBlock = 32;  // a fixed count the vectorizer takes at -O2 too
    const auto flip = [first](char16_t unit) {
        const bool letter = static_cast<uint16_t>(unit - first) < 26;
        return static_cast<char16_t>(unit ^ (letter << 5));
    };
    size_t i = 0;
    for (; i + kBlock <= count; i += kBlock)
        for (size_t k = 0; k < kBlock; ++k) to[i + k] = flip(from[i + k]);
    for (; i < count; ++i) to[i] = flip(from[i]);
}

}  // namespace

// The output grows a chunk at a time, so that the zero fill of resize is
// still in the cache when the chunk is written.
void AsciiCaseTransform::feed(std::u16string_view units, std::u16string& out) {
    constexpr size_t kChunk = 8192;
    const char16_t first = target_ == LetterCase::Upper ? u'a' : u'A';
    out.reserve(out.size() + units.size());
    for (size_t done = 0; done < units.size(); done += kChunk) {
        const size_t count = std::min(kChunk, units.size() - done);
        const size_t start = out.size();
        out.resize(start + count);
        FlipLetterCase(units.data() + done, out.data() + start, count, first);
    }
}

std::u16string AsciiUpperCase(std::u16string_view text) {
    AsciiCaseTransform transform(LetterCase::Upper);
    return TransformWhole(transform, text);
}

std::u16string AsciiLowerCase(std::u16string_view text) {
    AsciiCaseTransform transform(LetterCase::Lower);
    return TransformWhole(transform, text);
}

}  // namespace marvessa
