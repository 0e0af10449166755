/*
 * Turns text into pinyin entries through one flat table: the constructor lays the entry texts of
 * all UTF-16 units end to end and records where each begins, and a transform then copies slices of
 * that table to the output. Convert() runs a whole string through the same transform, so both ways
 * treat CR LF alike. What passes from one piece to the next is a single flag for a CR whose
 * successor is still unknown, so finish() has to follow the last feed() or that CR's entry is
 * missing.
 */
#include "chinese/FullPinyin.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace marvessa {
namespace {

constexpr size_t kUnitCount = 0x10000;
// Entries up to this many units are copied with one fixed-size move.
constexpr size_t kShortEntry = 16;

// Latin letters compare without regard to case; nothing else is changed.
char16_t FoldLatinCase(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

}  // namespace

FullPinyinIndex::FullPinyinIndex(std::span<const std::u16string_view> lines)
    : startOf_(kUnitCount + 1) {
    // The last entry line of each folded unit, as 1 + its index (0: none).
    std::vector<uint32_t> lastLineOf(kUnitCount, 0);
    // Going forward and overwriting lets the last of several matching lines win. Lines without a
    // bar drop out here, so the search for the first bar further down always finds one.
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::u16string_view line = lines[i];
        if (line.empty() || line.find(u'|') == std::u16string_view::npos) continue;
        lastLineOf[FoldLatinCase(line.front())] = static_cast<uint32_t>(i + 1);
    }
    for (size_t unit = 0; unit < kUnitCount; ++unit) {
        startOf_[unit] = static_cast<uint32_t>(texts_.size());
        const uint32_t line = lastLineOf[FoldLatinCase(static_cast<char16_t>(unit))];
        if (line == 0) continue;
        // The first field, "(", the second field and ")".
        const std::u16string_view text = lines[line - 1];
        const size_t firstBar = text.find(u'|');
        const std::u16string_view rest = text.substr(firstBar + 1);
        // "a|x|y" becomes "a(x)", stored once for 'a' and once for 'A'. With no second bar, find
        // gives npos and the field runs to the end of the line.
        texts_.append(text.substr(0, firstBar))
            .append(u"(")
            .append(rest.substr(0, rest.find(u'|')))
            .append(u")");
        if (texts_.size() > std::numeric_limits<uint32_t>::max())
            throw std::length_error("pinyin dictionary too large");
    }
    startOf_[kUnitCount] = static_cast<uint32_t>(texts_.size());
    // Added after the closing offset is recorded, so the padding belongs to no entry, yet a
    // 16-unit read from the last entry stays inside the buffer.
    texts_.append(kShortEntry, u'\0');
}

std::u16string FullPinyinIndex::Convert(std::u16string_view text) const {
    FullPinyinTransform transform(*this);
    return TransformWhole(transform, text);
}

void FullPinyinTransform::feed(std::u16string_view units, std::u16string& out) {
    if (units.empty()) return;
    const uint32_t* const startOf = index_.startOf_.data();
    const char16_t* const texts = index_.texts_.data();
    const char16_t* const from = units.data();
    const size_t count = units.size();

    // Room for every unit's entry (a removed pair only leaves some unused)
    // and a CR held from the last piece, plus the overrun of a fixed move.
    size_t room = startOf[u'\r' + 1] - startOf[u'\r'] + kShortEntry;
    // The index is promoted to int before the addition, so unit 0xFFFF reads the closing offset at
    // 0x10000 instead of wrapping to 0.
    for (size_t i = 0; i < count; ++i) room += startOf[from[i] + 1] - startOf[from[i]];
    const size_t start = out.size();
    out.resize(start + room);
    char16_t* const begin = out.data() + start;
    char16_t* to = begin;

    const auto append = [&](char16_t unit) {
        const uint32_t first = startOf[unit];
        const size_t length = startOf[unit + 1] - first;
        // May write past the entry, but the cursor moves by the real length: a 3-unit entry copies
        // 16 units and the next copy overwrites the other 13.
        if (length <= kShortEntry)
            std::memcpy(to, texts + first, kShortEntry * sizeof(char16_t));
        else
            std::memcpy(to, texts + first, length * sizeof(char16_t));
        to += length;
    };

    size_t i = 0;
    if (pendingCr_) {
        pendingCr_ = false;
        if (from[0] == u'\n')
            i = 1;
        else
            append(u'\r');
    }
    for (; i < count; ++i) {
        const char16_t unit = from[i];
        if (unit == u'\r') [[unlikely]] {
            if (i + 1 == count) {
                pendingCr_ = true;
                break;
            }
            if (from[i + 1] == u'\n') {
                // Together with the loop's own step this passes both units. In "\r\r\n" the first
                // CR is kept and the second goes with the LF.
                ++i;
                continue;
            }
        }
        append(unit);
    }
    out.resize(start + static_cast<size_t>(to - begin));
}

void FullPinyinTransform::finish(std::u16string& out) {
    if (!pendingCr_) return;
    pendingCr_ = false;
    out += index_.entryOf(u'\r');
}

const FullPinyinIndex& BuiltInFullPinyinIndex() {
    static const FullPinyinIndex index(PinyinDictionaryLines());
    return index;
}

std::u16string FullPinyinConvert(std::u16string_view text,
                                 std::span<const std::u16string_view> lines) {
    return FullPinyinIndex(lines).Convert(text);
}

std::u16string FullPinyinOfText(std::u16string_view text) {
    return BuiltInFullPinyinIndex().Convert(text);
}

}  // namespace marvessa
