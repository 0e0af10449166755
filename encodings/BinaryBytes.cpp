/*
 * Searches bytes for the first binary control code, passing over plain text a word at a time.
 */
#include "encodings/BinaryBytes.h"

#include <cstdint>
#include <cstring>

namespace marvessa {

size_t FindBinaryByte(std::string_view bytes) {
    size_t i = 0;
    // Eight bytes at a time: skip words with no byte below 0x20.
    constexpr uint64_t kOnes = 0x0101010101010101ull;
    constexpr uint64_t kHighs = 0x8080808080808080ull;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        // The test also fires for a tab or newline, and a borrow can set it off too, so a flagged
        // word is rechecked by byte.
        if (((word - kOnes * 0x20) & ~word & kHighs) == 0) continue;
        for (size_t j = i; j < i + 8; ++j)
            if (IsBinaryControl(static_cast<unsigned char>(bytes[j]))) return j;
    }
    for (; i < bytes.size(); ++i)
        if (IsBinaryControl(static_cast<unsigned char>(bytes[i]))) return i;
    return std::string_view::npos;
}

}  // namespace marvessa
