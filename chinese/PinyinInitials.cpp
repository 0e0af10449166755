/*
 * Replaces Chinese characters by the first letters of their pinyin in two ways, from GB2312 code
 * ranges or from a packed table. Each way works out the output of all 65,536 UTF-16 units once, on
 * first use, and its feed then does one lookup per unit, so a text may be cut anywhere. The range
 * way can shorten the text; the table way keeps its length.
 */
#include "chinese/PinyinInitials.h"

#include "encodings/Gbk.h"

#include <memory>

namespace marvessa {

// constinit has this set up before any code runs, so static objects elsewhere can use the table
// while they are built.
constinit const std::u16string_view PinyinInitialTable =
#include "chinese/data/PinyinInitialTable.inc"
    ;

namespace {

constexpr char16_t kFirstEntry = 0x4E00;
constexpr char16_t kLastEntry = 0x9FA5;
constexpr size_t kUnitCount = 0x10000;

bool HasInitialEntry(char16_t unit) {
    return unit >= kFirstEntry && unit <= kLastEntry;
}

// Valid only where HasInitialEntry holds. U+4E01 is entry 1 and starts at slot 3; the last, entry
// 20901, starts at 62703.
char16_t FirstSlotOf(char16_t unit) {
    return PinyinInitialTable[3 * (unit - kFirstEntry)];
}

// The output of a unit by its GB2312 code: the unit itself, its upper-case
// initial, or 0 when it is dropped.
char16_t InitialByGb2312Range(char16_t unit) {
    const std::string_view bytes = GbkBytesOfUnit(unit);
    const int b0 = static_cast<unsigned char>(bytes[0]);
    const int b1 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
    if (b0 < 0xA0 || b1 < 0xA0) return unit;
    // 中 is D6 D0, so 54 * 100 + 48 = 5448, which lies in the last row and gives Z. No code exceeds
    // 9595, so the empty rows that start at 9999 never match.
    const int code = (b0 - 0xA0) * 100 + (b1 - 0xA0);
    for (size_t letter = 0; letter < InitialCodeRanges.size(); ++letter)
        if (InitialCodeRanges[letter].first <= code && code <= InitialCodeRanges[letter].last)
            return static_cast<char16_t>(u'A' + letter);
    // A code no row holds (symbols, level 2, user-defined areas).
    return 0;
}

// Tables of every unit's output, built once.
const char16_t* Gb2312RangeOutputs() {
    static const std::unique_ptr<char16_t[]> outputs = [] {
        auto table = std::make_unique<char16_t[]>(kUnitCount);
        for (size_t unit = 0; unit < kUnitCount; ++unit)
            table[unit] = InitialByGb2312Range(static_cast<char16_t>(unit));
        return table;
    }();
    return outputs.get();
}

const char16_t* TableOutputs() {
    static const std::unique_ptr<char16_t[]> outputs = [] {
        auto table = std::make_unique<char16_t[]>(kUnitCount);
        for (size_t unit = 0; unit < kUnitCount; ++unit) {
            const auto u = static_cast<char16_t>(unit);
            table[unit] = HasInitialEntry(u) ? FirstSlotOf(u) : u;
        }
        return table;
    }();
    return outputs.get();
}

}  // namespace

InitialsByGb2312RangeTransform::InitialsByGb2312RangeTransform()
    : outputOf_(Gb2312RangeOutputs()) {}

void InitialsByGb2312RangeTransform::feed(std::u16string_view units, std::u16string& out) {
    // Makes room for every unit first and trims at the end. The units must not point into out,
    // whose buffer may move here.
    const size_t start = out.size();
    out.resize(start + units.size());
    char16_t* to = out.data() + start;
    const char16_t* const outputOf = outputOf_;
    size_t written = 0;
    for (const char16_t unit : units) {
        // Always stored, kept only when it is not a dropped unit's 0 (U+0000
        // itself stays).
        const char16_t output = outputOf[unit];
        to[written] = output;
        written += (output != 0) | (unit == 0);
    }
    out.resize(start + written);
}

InitialsByTableTransform::InitialsByTableTransform() : outputOf_(TableOutputs()) {}

void InitialsByTableTransform::feed(std::u16string_view units, std::u16string& out) {
    const size_t start = out.size();
    out.resize(start + units.size());
    char16_t* to = out.data() + start;
    const char16_t* from = units.data();
    const char16_t* const outputOf = outputOf_;
    for (size_t i = 0; i < units.size(); ++i) to[i] = outputOf[from[i]];
}

std::u16string InitialsByGb2312Range(std::u16string_view text) {
    InitialsByGb2312RangeTransform transform;
    return TransformWhole(transform, text);
}

std::u16string InitialsByTable(std::u16string_view text) {
    InitialsByTableTransform transform;
    return TransformWhole(transform, text);
}

std::u16string PinyinInitialOf(std::u16string_view character) {
    if (character.empty()) return {};
    if (!HasInitialEntry(character.front())) return std::u16string(character);
    // Only the first unit counts: a longer argument that starts in the range still gives one
    // letter.
    return std::u16string(1, FirstSlotOf(character.front()));
}

}  // namespace marvessa
