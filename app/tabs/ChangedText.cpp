#include "app/tabs/ChangedText.h"

namespace marvessa {
namespace {

// The farthest either text is searched ahead for the point where they agree
// again: longer than any phrase OpenCC replaces.
constexpr size_t kLookAhead = 12;

bool AgreeAt(std::u16string_view before, size_t i, std::u16string_view after, size_t j) {
    if (i > before.size() || j > after.size()) return false;
    // Both ends agree too: what was left of each was the replacement.
    if (i == before.size() || j == after.size()) return i == before.size() && j == after.size();
    return before[i] == after[j];
}

}  // namespace

ChangedText FindChanges(std::u16string_view before, std::u16string_view after) {
    ChangedText changes;
    const auto mark = [&](size_t start, size_t end) {
        if (start == end) return;
        changes.changedUnits += end - start;
        if (!changes.ranges.empty() && changes.ranges.back().second == start)
            changes.ranges.back().second = end;
        else
            changes.ranges.emplace_back(start, end);
    };
    size_t i = 0, j = 0;
    while (i < before.size() && j < after.size()) {
        if (before[i] == after[j]) {
            ++i;
            ++j;
            continue;
        }
        // The nearest point of agreement: replacements of the same length
        // first (most of OpenCC's), then ever more unequal ones.
        bool found = false;
        for (size_t diff = 0; diff <= kLookAhead && !found; ++diff) {
            // a - b = ±diff and a + b = total: total has the parity of diff.
            for (size_t total = diff == 0 ? 2 : diff; total <= 2 * kLookAhead && !found;
                 total += 2) {
                for (const size_t a : {(total + diff) / 2, (total - diff) / 2}) {
                    const size_t b = total - a;
                    if (a > kLookAhead || b > kLookAhead || !AgreeAt(before, i + a, after, j + b))
                        continue;
                    mark(j, j + b);
                    i += a;
                    j += b;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            mark(j, j + 1);
            ++i;
            ++j;
        }
    }
    mark(j, after.size());
    return changes;
}

}  // namespace marvessa
