#include "app/tabs/ChangedText.h"

#include <QTextCursor>
#include <QTextEdit>

#include "app/ControlText.h"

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

void ShowWithChanges(QTextEdit& box, std::u16string_view text,
                     const std::vector<std::pair<size_t, size_t>>& ranges) {
    // CR LF and a lone CR become one line break, as a memo shows them; the
    // ranges move with the units that go.
    std::u16string shown;
    std::vector<size_t> shownAt(text.size() + 1);
    for (size_t k = 0; k < text.size(); ++k) {
        shownAt[k] = shown.size();
        if (text[k] == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n') continue;
        shown += text[k] == u'\r' ? u'\n' : text[k];
    }
    shownAt[text.size()] = shown.size();
    box.setPlainText(ToQString(shown));
    QTextCharFormat highlight;
    highlight.setBackground(QColor(255, 230, 110));
    QTextCursor cursor(box.document());
    cursor.beginEditBlock();
    for (const auto& [start, end] : ranges) {
        cursor.setPosition(static_cast<int>(shownAt[start]));
        cursor.setPosition(static_cast<int>(shownAt[end]), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(highlight);
    }
    cursor.endEditBlock();
}

}  // namespace marvessa
