#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace marvessa::fuzzing {

// Fuzz bytes as UTF-16 text: a byte below 0xF0 is the unit of that code (ASCII
// and Latin-1, where the decoders' syntax lives); 0xF0 and up takes the next
// two bytes as any unit, surrogates included.
inline std::u16string TextOf(const uint8_t* data, size_t size) {
    std::u16string text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] < 0xF0 || i + 2 >= size) {
            text += static_cast<char16_t>(data[i]);
        } else {
            text += static_cast<char16_t>(data[i + 1] << 8 | data[i + 2]);
            i += 2;
        }
    }
    return text;
}

// Aborts the run, so that libFuzzer keeps the input, when a property fails.
inline void Require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace marvessa::fuzzing
