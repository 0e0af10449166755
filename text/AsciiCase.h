#pragma once

#include "common/TextTransform.h"

#include <string>
#include <string_view>

namespace marvessa {

enum class LetterCase { Upper, Lower };

// Only "a".."z" (to upper case) or "A".."Z" (to lower case) change; every
// other code unit and the length stay. Unit by unit, so pieces need no state.
class AsciiCaseTransform final : public TextTransform {
  public:
    explicit AsciiCaseTransform(LetterCase target) : target_(target) {}

    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string&) override {}

  private:
    LetterCase target_;
};

std::u16string AsciiUpperCase(std::u16string_view text);
std::u16string AsciiLowerCase(std::u16string_view text);

}  // namespace marvessa
