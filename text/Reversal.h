#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace marvessa {

// The text with its UTF-16 code units in reverse order.
std::u16string ReverseText(std::u16string_view text);

// The same for a text given as well-formed UTF-8, with UTF-8 out: exactly the
// bytes a Utf8Encoder writes for the reversed units, given to `emit` a piece
// at a time, so the text is never held twice and never as UTF-16.
// So a character beyond the BMP comes out as its two halves reversed: a low
// half that follows the high half of the character after it pairs with it,
// and any other half is U+FFFD.
void ReverseUtf8ToUtf8(std::string_view utf8, const std::function<void(std::string_view)>& emit);

}  // namespace marvessa
