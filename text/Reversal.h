#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace marvessa {

// The text with its UTF-16 code units in reverse order.
std::u16string ReverseText(std::u16string_view text);

// The same for a text given as well-formed UTF-8: the reversed units go to
// `emit` a piece at a time, so the text is never held twice.
void ReverseUtf8Text(std::string_view utf8, const std::function<void(std::u16string_view)>& emit);

// The same again with UTF-8 out: exactly the bytes a Utf8Encoder writes for
// the units ReverseUtf8Text gives, a piece at a time, with no UTF-16 between.
// So a character beyond the BMP comes out as its two halves reversed: a low
// half that follows the high half of the character after it pairs with it,
// and any other half is U+FFFD.
void ReverseUtf8ToUtf8(std::string_view utf8, const std::function<void(std::string_view)>& emit);

}  // namespace marvessa
