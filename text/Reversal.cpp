#include "text/Reversal.h"

#include "common/Surrogates.h"
#include "common/Utf8.h"

namespace marvessa {

// Unit by unit on purpose: surrogate pairs and CR LF come out in reverse order
// too, so reversing twice always gives the text back.
std::u16string ReverseText(std::u16string_view text) {
    return std::u16string(text.rbegin(), text.rend());
}

void ReverseUtf8ToUtf8(std::string_view utf8, const std::function<void(std::string_view)>& emit) {
    constexpr size_t kPiece = 1 << 17;
    // A step writes at most seven bytes: a replaced half and a character.
    std::string piece(kPiece + 8, '\0');
    const auto* const data = reinterpret_cast<const unsigned char*>(utf8.data());
    const unsigned char* end = data + utf8.size();
    auto* const first = reinterpret_cast<unsigned char*>(piece.data());
    // The high half of the last character beyond the BMP while it is unpaired.
    char16_t pendingHigh = 0;
    const auto writeReplacement = [](unsigned char* to) {
        return PutUtf8(to, kReplacementCharacter);
    };
    while (end > data) {
        unsigned char* to = first;
        while (end > data && to < first + kPiece) {
            const size_t before = static_cast<size_t>(end - data);
            const unsigned char last = end[-1];
            const bool beyondBmp = last >= 0x80 && before >= 4 && (end[-4] & 0xF8) == 0xF0;
            if (pendingHigh != 0 && !beyondBmp) {
                // A high half followed by anything but a low half is lone.
                to = writeReplacement(to);
                pendingHigh = 0;
            }
            if (last < 0x80) {
                *to++ = last;
                end -= 1;
            } else if (before >= 3 && (end[-3] & 0xF0) == 0xE0) {
                to[0] = end[-3];
                to[1] = end[-2];
                to[2] = last;
                to += 3;
                end -= 3;
            } else if (before >= 2 && (end[-2] & 0xE0) == 0xC0) {
                to[0] = end[-2];
                to[1] = last;
                to += 2;
                end -= 2;
            } else if (beyondBmp) {
                // Its low half comes first and completes a waiting high half.
                const char32_t offset =
                    ((char32_t{end[-4] & 0x07u} << 18) | (char32_t{end[-3] & 0x3Fu} << 12) |
                     (char32_t{end[-2] & 0x3Fu} << 6) | (last & 0x3Fu)) -
                    0x10000;
                if (pendingHigh != 0) {
                    to = PutUtf8(to, CombineSurrogates(pendingHigh, static_cast<char16_t>(
                                                                        0xDC00 + (offset & 0x3FF))));
                } else {
                    to = writeReplacement(to);
                }
                pendingHigh = static_cast<char16_t>(0xD800 + (offset >> 10));
                end -= 4;
            } else {
                // A stray byte (not well-formed UTF-8).
                to = writeReplacement(to);
                end -= 1;
            }
        }
        if (end == data && pendingHigh != 0) to = writeReplacement(to);
        emit(std::string_view(piece.data(), static_cast<size_t>(to - first)));
    }
}

}  // namespace marvessa
