#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// The system ANSI code page of the users this toolbox is made for: GBK, as
// Windows code page 936 defines it. A character the code page cannot hold
// becomes "?" (0x3F), one per character; a lone surrogate is such a character.
std::string ToAnsiText(std::u16string_view text);

// Code page 936 back to UTF-16. A zero byte becomes U+0000; bytes that do not
// form a character become substitute characters; this never fails.
std::u16string FromAnsiText(std::string_view bytes);

// The code page 936 bytes of one UTF-16 code unit taken by itself: one byte,
// two bytes, or "?" when the unit has no code (each surrogate half included).
// Answered from a table built on first use, so it is cheap per unit.
std::string_view AnsiBytesOfUnit(char16_t unit);

}  // namespace marvessa
