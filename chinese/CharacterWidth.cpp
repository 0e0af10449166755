/*
 * Converts text between full-width and half-width forms by looking up each UTF-16 unit in a table
 * of all 65,536 values. UnitMapOf builds one table per target on its first use, and a
 * CharacterWidthTransform keeps only a pointer to it. No state passes from one piece of text to
 * the next.
 */
#include "chinese/CharacterWidth.h"

#include <array>

namespace marvessa {
namespace {

constexpr char16_t kFullwidthOffset = 0xFEE0;  // U+FF01 - U+0021
constexpr char16_t kIdeographicSpace = 0x3000;

// The punctuation Chinese text keeps full-width by default.
constexpr std::u16string_view kChinesePunctuation = u"，；：？！（）";
// Chinese punctuation outside the full-width block, and its ASCII form.
constexpr std::u16string_view kOtherPunctuation = u"。、“”‘’【】《》";
constexpr std::u16string_view kOtherPunctuationAscii = u".,\"\"''[]<>";

struct UnitMap {
    explicit UnitMap(WidthTarget target) {
        // Starts as the identity, so units without a counterpart, surrogate halves included, pass
        // unchanged.
        for (size_t unit = 0; unit < targetOf.size(); ++unit)
            targetOf[unit] = static_cast<char16_t>(unit);
        if (target == WidthTarget::Fullwidth) {
            for (char16_t ascii = u'!'; ascii <= u'~'; ++ascii)
                targetOf[ascii] = static_cast<char16_t>(ascii + kFullwidthOffset);
            targetOf[u' '] = kIdeographicSpace;
            return;
        }
        for (char16_t ascii = u'!'; ascii <= u'~'; ++ascii)
            targetOf[ascii + kFullwidthOffset] = ascii;
        targetOf[kIdeographicSpace] = u' ';
        if (target == WidthTarget::Halfwidth) {
            // The loop above has mapped these to ASCII too, so they are set back to themselves.
            for (const char16_t kept : kChinesePunctuation) targetOf[kept] = kept;
            return;
        }
        // The two strings are paired by index and must keep the same length and order.
        for (size_t i = 0; i < kOtherPunctuation.size(); ++i)
            targetOf[kOtherPunctuation[i]] = kOtherPunctuationAscii[i];
    }

    std::array<char16_t, 0x10000> targetOf;
};

const char16_t* UnitMapOf(WidthTarget target) {
    switch (target) {
        case WidthTarget::Halfwidth: {
            // Static, so the pointer handed out stays valid after this function returns, for every
            // transform that shares it.
            static const UnitMap map(WidthTarget::Halfwidth);
            return map.targetOf.data();
        }
        case WidthTarget::HalfwidthAllPunctuation: {
            static const UnitMap map(WidthTarget::HalfwidthAllPunctuation);
            return map.targetOf.data();
        }
        case WidthTarget::Fullwidth:
            break;
    }
    static const UnitMap map(WidthTarget::Fullwidth);
    return map.targetOf.data();
}

}  // namespace

CharacterWidthTransform::CharacterWidthTransform(WidthTarget target)
    : targetOf_(UnitMapOf(target)) {}

void CharacterWidthTransform::feed(std::u16string_view units, std::u16string& out) {
    const size_t start = out.size();
    out.resize(start + units.size());
    char16_t* to = out.data() + start;
    const char16_t* const targetOf = targetOf_;
    // Needs no bounds check, as every char16_t value is an index into the table.
    for (size_t i = 0; i < units.size(); ++i) to[i] = targetOf[units[i]];
}

std::u16string ConvertWidth(std::u16string_view text, WidthTarget target) {
    CharacterWidthTransform transform(target);
    return TransformWhole(transform, text);
}

}  // namespace marvessa
