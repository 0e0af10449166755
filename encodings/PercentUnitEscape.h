#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// "%" and the uppercase hexadecimal code of every UTF-16 unit, at least two
// digits: "%41", "%101", "%4E2D".
std::u16string EscapeText(std::u16string_view text);

// Reads groups of exactly three units: the first is skipped, trailing units up
// to U+0020 are dropped, the rest are digits read with HexDigitValue; the
// character is that number modulo 65536. One or two units left at the end are
// dropped. Not the inverse of EscapeText beyond U+00FF.
std::u16string UnEscapeText(std::u16string_view text);

// The unit's code minus 55 from "A" (U+0041) up, else minus 48: "0"-"9" and
// "A"-"F" give 0-15, while lowercase letters and other units give values
// outside that range ("a" is 42, " " is -16).
int HexDigitValue(char16_t unit);

}  // namespace marvessa
