#pragma once

#include "common/TextTransform.h"

#include <string>
#include <string_view>

namespace marvessa {

// "%" and the uppercase hexadecimal code of every UTF-16 unit, at least two
// digits: "%41", "%101", "%4E2D".
class PercentUnitEscaper final : public TextTransform {
  public:
    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string&) override {}
};

// Reads groups of exactly three units: the first is skipped, trailing units up
// to U+0020 are dropped, the rest are digits read with UncheckedHexDigitValue;
// the character is that number modulo 65536. One or two units left at the end
// are dropped. Not the inverse of the escaper beyond U+00FF.
class PercentUnitUnescaper final : public TextTransform {
  public:
    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string&) override { heldSize_ = 0; }

  private:
    // A group the end of a piece cut.
    char16_t held_[3] = {};
    size_t heldSize_ = 0;
};

// The whole-text forms.
std::u16string EscapeText(std::u16string_view text);
std::u16string UnEscapeText(std::u16string_view text);

// The unit's code minus 55 from "A" (U+0041) up, else minus 48: "0"-"9" and
// "A"-"F" give 0-15, while lowercase letters and other units give values
// outside that range ("a" is 42, " " is -16). Nothing is checked.
int UncheckedHexDigitValue(char16_t unit);

}  // namespace marvessa
