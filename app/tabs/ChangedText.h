#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace marvessa {

// Where a converted text differs from its source: the ranges [start, end) of
// the converted text's UTF-16 units that replace something else, found by
// walking both texts and resynchronising on the nearest equal unit, same
// lengths first (a phrase changes a few characters, never a whole line).
struct ChangedText {
    std::vector<std::pair<size_t, size_t>> ranges;
    size_t changedUnits = 0;
};
ChangedText FindChanges(std::u16string_view before, std::u16string_view after);

}  // namespace marvessa
