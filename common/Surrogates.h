#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marvessa {

// UTF-16 surrogate helpers shared by every codec of the project.

constexpr bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}
constexpr bool IsSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The code point of a high and a low surrogate taken together.
constexpr char32_t CombineSurrogates(char16_t high, char16_t low) {
    return 0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{low} - 0xDC00);
}

// Reads the code point at `pos` and moves past it: a high surrogate with a
// low one after it is the pair's code point; any other unit, a lone
// surrogate too, is itself.
constexpr char32_t NextCodePoint(std::u16string_view text, size_t& pos) {
    const char16_t unit = text[pos++];
    if (IsHighSurrogate(unit) && pos < text.size() && IsLowSurrogate(text[pos]))
        return CombineSurrogates(unit, text[pos++]);
    return unit;
}

}  // namespace marvessa
