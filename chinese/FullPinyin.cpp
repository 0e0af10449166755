#include "chinese/FullPinyin.h"

namespace marvessa {
namespace {

// Latin letters compare without regard to case; nothing else is changed.
char16_t FoldLatinCase(char16_t unit) {
    return (unit >= u'a' && unit <= u'z') ? static_cast<char16_t>(unit - u'a' + u'A') : unit;
}

}  // namespace

FullPinyinIndex::FullPinyinIndex(std::span<const std::u16string_view> lines)
    : entryOfUnit_(0x10000, 0) {
    for (const std::u16string_view line : lines) {
        const size_t firstBar = line.find(u'|');
        if (line.empty() || firstBar == std::u16string_view::npos) continue;
        const std::u16string_view field1 = line.substr(0, firstBar);
        const std::u16string_view rest = line.substr(firstBar + 1);
        const std::u16string_view field2 = rest.substr(0, rest.find(u'|'));
        std::u16string entry;
        entry.reserve(field1.size() + field2.size() + 2);
        entry.append(field1).append(u"(").append(field2).append(u")");

        // A later line for the same unit replaces the earlier one.
        uint32_t& slot = entryOfUnit_[FoldLatinCase(line.front())];
        if (slot == 0) {
            entryTexts_.push_back(std::move(entry));
            slot = static_cast<uint32_t>(entryTexts_.size());
        } else {
            entryTexts_[slot - 1] = std::move(entry);
        }
    }
}

std::u16string FullPinyinIndex::Convert(std::u16string_view text) const {
    std::u16string out;
    out.reserve(text.size() * 8);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
            continue;
        }
        if (const uint32_t slot = entryOfUnit_[FoldLatinCase(text[i])]; slot != 0)
            out += entryTexts_[slot - 1];
    }
    return out;
}

std::u16string FullPinyinConvert(std::u16string_view text,
                                 std::span<const std::u16string_view> lines) {
    return FullPinyinIndex(lines).Convert(text);
}

std::u16string FullPinyinOfText(std::u16string_view text) {
    static const FullPinyinIndex index(PinyinDictionaryLines());
    return index.Convert(text);
}

}  // namespace marvessa
