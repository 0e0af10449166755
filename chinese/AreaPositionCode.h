#pragma once

#include "common/LineByLineTransform.h"
#include "common/TextTransform.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace marvessa {

// The written area-position code of one character's code page 936 bytes (one
// or two; a missing second byte counts as 0): the area (first byte - 160) in
// decimal, then the position (second byte - 160) in decimal with a leading
// zero when it is 0..9. "啊" (B0 A1) gives "1601", "a" gives "-63-160".
std::u16string AreaPositionCodeOf(std::string_view ansiBytes);

// The character of a numeric code area * 100 + position: the two bytes
// (area + 160) and (position + 160), each modulo 256, decoded from code page
// 936 as they stand.
std::u16string CharacterOfAreaPositionCode(uint16_t code);

// Each unit followed by "(" the written code of its own code page 936 bytes
// ")": a surrogate half, like any unit without a code, is "?". Unit by unit, so
// pieces need no state.
class AreaPositionCodesTransform final : public TextTransform {
  public:
    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string&) override {}
};

// What "汉字→位码" appends for a text.
std::u16string AreaPositionCodesOfText(std::u16string_view text);
// What "汉字←位码" writes: the character of the code the whole text reads as
// (low 16 bits of a signed 32-bit integer). Throws ConversionError when the
// text is not an integer.
std::u16string AreaPositionCharacterOfText(std::u16string_view codeText);

// AreaPositionCharacterOfText for each line of a text, so that a list of codes
// streams a line at a time; an empty line stays empty. A code has a few
// characters: a line of more than 80 is refused with only its first 80 quoted.
class AreaPositionCharacterLinesTransform final : public LineByLineTransform {
  public:
    static constexpr size_t kLongestLine = 80;
    AreaPositionCharacterLinesTransform();
};

}  // namespace marvessa
