#include "chinese/PinyinInitials.h"

#include "common/Ansi.h"

namespace marvessa {

constinit const std::u16string_view PinyinInitialTable =
#include "chinese/data/PinyinInitialTable.inc"
    ;

namespace {

constexpr char16_t kFirstEntry = 0x4E00;
constexpr char16_t kLastEntry = 0x9FA5;

bool HasInitialEntry(char16_t unit) {
    return unit >= kFirstEntry && unit <= kLastEntry;
}

char16_t FirstSlotOf(char16_t unit) {
    return PinyinInitialTable[3 * (unit - kFirstEntry)];
}

}  // namespace

std::u16string InitialsByGb2312Range(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t unit : text) {
        const std::string_view bytes = AnsiBytesOfUnit(unit);
        const int b0 = static_cast<unsigned char>(bytes[0]);
        const int b1 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
        if (b0 < 0xA0 || b1 < 0xA0) {
            out += unit;
            continue;
        }
        const int code = (b0 - 0xA0) * 100 + (b1 - 0xA0);
        for (size_t letter = 0; letter < InitialCodeRanges.size(); ++letter) {
            if (InitialCodeRanges[letter].first <= code && code <= InitialCodeRanges[letter].last) {
                out += static_cast<char16_t>(u'A' + letter);
                break;
            }
        }
        // A code no row holds (symbols, level 2, user-defined areas) adds nothing.
    }
    return out;
}

std::u16string InitialsByTable(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& unit : out)
        if (HasInitialEntry(unit)) unit = FirstSlotOf(unit);
    return out;
}

std::u16string PinyinInitialOf(std::u16string_view character) {
    if (character.empty()) return {};
    if (!HasInitialEntry(character.front())) return std::u16string(character);
    return std::u16string(1, FirstSlotOf(character.front()));
}

}  // namespace marvessa
