#pragma once

#include "common/TextTransform.h"

#include <string>
#include <string_view>

namespace marvessa {

// Row i of SimplifiedTable pairs with row i of TraditionalTable: 2,359 rows of
// one UTF-16 unit each, all in U+4E00..U+9FFF, no separators. A character may
// stand twice; the lowest row wins.
extern const std::u16string_view SimplifiedTable;
extern const std::u16string_view TraditionalTable;

enum class ScriptDirection { ToTraditional, ToSimplified };

// Each unit that stands in the source table becomes the target table's unit
// of its lowest row; every other unit stays. One unit in, one unit out, so
// pieces need no state.
class SimplifiedTraditionalTransform final : public TextTransform {
  public:
    explicit SimplifiedTraditionalTransform(ScriptDirection direction);

    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string&) override {}

  private:
    const char16_t* targetOf_;  // 65,536 units: the output of each input unit
};

std::u16string ToTraditional(std::u16string_view text);
std::u16string ToSimplified(std::u16string_view text);

}  // namespace marvessa
