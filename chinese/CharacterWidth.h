#pragma once

#include "common/TextTransform.h"

#include <string>
#include <string_view>

namespace marvessa {

enum class WidthTarget {
    // Full-width ASCII forms (U+FF01..U+FF5E) and the ideographic space to
    // ASCII, except the punctuation Chinese text writes full-width:
    // ，；：？！（） stay.
    Halfwidth,
    // The same, and Chinese punctuation to the ASCII form where one exists:
    // ，；：？！（） and 。、“”‘’【】《》 to , ; : ? ! ( ) . , " " ' ' [ ] < >.
    HalfwidthAllPunctuation,
    // ASCII from '!' to '~' to its full-width form, the space to U+3000.
    Fullwidth,
};

// One unit in, one unit out; every unit without a counterpart stays.
class CharacterWidthTransform final : public TextTransform {
  public:
    explicit CharacterWidthTransform(WidthTarget target);

    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string&) override {}

  private:
    const char16_t* targetOf_;  // 65,536 units
};

std::u16string ConvertWidth(std::u16string_view text, WidthTarget target);

}  // namespace marvessa
