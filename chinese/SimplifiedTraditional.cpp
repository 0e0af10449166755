#include "chinese/SimplifiedTraditional.h"

#include <array>

namespace marvessa {

constinit const std::u16string_view SimplifiedTable =
#include "chinese/data/SimplifiedTable.inc"
    ;
constinit const std::u16string_view TraditionalTable =
#include "chinese/data/TraditionalTable.inc"
    ;

namespace {

// Both tables hold only units of this block, so the index covers it alone.
constexpr char16_t kFirstUnit = 0x4E00;
constexpr char16_t kLastUnit = 0x9FFF;

// Source unit -> target unit of its lowest row, 0 where the source has none.
class RowIndex {
  public:
    RowIndex(std::u16string_view source, std::u16string_view target) {
        // Filled from the last row up, so the lowest row of a unit is the one kept.
        for (size_t row = source.size(); row-- > 0;)
            if (source[row] >= kFirstUnit && source[row] <= kLastUnit)
                targetOf_[source[row] - kFirstUnit] = target[row];
    }

    std::u16string Convert(std::u16string_view text) const {
        std::u16string out(text);
        for (char16_t& unit : out)
            if (unit >= kFirstUnit && unit <= kLastUnit)
                if (const char16_t target = targetOf_[unit - kFirstUnit]) unit = target;
        return out;
    }

  private:
    std::array<char16_t, kLastUnit - kFirstUnit + 1> targetOf_{};
};

}  // namespace

std::u16string ToTraditional(std::u16string_view text) {
    static const RowIndex index(SimplifiedTable, TraditionalTable);
    return index.Convert(text);
}

std::u16string ToSimplified(std::u16string_view text) {
    static const RowIndex index(TraditionalTable, SimplifiedTable);
    return index.Convert(text);
}

}  // namespace marvessa
