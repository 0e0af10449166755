#include "text/Reversal.h"

#include "common/Surrogates.h"

namespace marvessa {

// Unit by unit on purpose: surrogate pairs and CR LF come out in reverse order
// too, so reversing twice always gives the text back.
std::u16string ReverseText(std::u16string_view text) {
    return std::u16string(text.rbegin(), text.rend());
}

void ReverseUtf8Text(std::string_view utf8, const std::function<void(std::u16string_view)>& emit) {
    constexpr size_t kPiece = 1 << 16;
    std::u16string piece;
    piece.reserve(kPiece + 2);
    const auto* data = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t end = utf8.size();
    while (end > 0) {
        // Step back over trail bytes to the start of the last character.
        size_t start = end - 1;
        while (start > 0 && (data[start] & 0xC0) == 0x80) --start;
        char32_t c = data[start];
        const size_t length = end - start;
        if (length > 1) {
            c &= 0xFF >> (length + 1);
            for (size_t k = start + 1; k < end; ++k) c = (c << 6) | (data[k] & 0x3F);
        }
        if (c < 0x10000) {
            piece += static_cast<char16_t>(c);
        } else {
            // The pair comes out low surrogate first, as its units reversed.
            c -= 0x10000;
            piece += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
            piece += static_cast<char16_t>(0xD800 + (c >> 10));
        }
        end = start;
        if (piece.size() >= kPiece) {
            emit(piece);
            piece.clear();
        }
    }
    if (!piece.empty()) emit(piece);
}

}  // namespace marvessa
