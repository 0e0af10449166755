/*
 * Writes UTF-16 units as percent escapes of varying length and reads text back in fixed groups of
 * three units. The escaper needs no state, while the unescaper holds one or two units between
 * pieces until their group is full.
 */
#include "encodings/PercentUnitEscape.h"

#include "encodings/PercentTriples.h"

#include <algorithm>
#include <array>

namespace marvessa {
namespace {

using encodings_detail::Units4;

constexpr size_t kMostUnitsPerEscape = 5;  // "%FFFF"

// The character of a group of three units.
char16_t UnitOfGroup(const char16_t* group) {
    // At most two digits of at most 0xFFFF - 55 each, so int cannot overflow.
    int value = 0;
    // "%41" gives 4 * 16 + 1 = 65, "%4 " gives 4, and a group with neither digit gives 0. "% 5"
    // gives -16 * 16 + 5 = -251, which the mask turns into 65285.
    if (group[2] > u' ')
        value = UncheckedHexDigitValue(group[1]) * 16 + UncheckedHexDigitValue(group[2]);
    else if (group[1] > u' ')
        value = UncheckedHexDigitValue(group[1]);
    return static_cast<char16_t>(static_cast<unsigned>(value) & 0xFFFF);
}

}  // namespace

int UncheckedHexDigitValue(char16_t unit) {
    return unit >= u'A' ? unit - 55 : unit - 48;
}

void PercentUnitEscaper::feed(std::u16string_view units, std::u16string& out) {
    const std::array<Units4, 256>& triples = encodings_detail::PercentTriples();
    const size_t start = out.size();
    out.resize(start + kMostUnitsPerEscape * units.size() + 1);  // room for the last entry
    char16_t* p = out.data() + start;
    for (const char16_t unit : units) {
        const Units4& low = triples[unit & 0xFF];
        if (unit < 0x100) {
            encodings_detail::Store(p, low);
            p += 3;
            continue;
        }
        const Units4& high = triples[unit >> 8];
        // Three digits: the high byte's leading zero is left out, so U+0101 becomes "%1" and then
        // "01".
        if (unit < 0x1000) {
            p[0] = u'%';
            p[1] = high.unit[2];
            p += 2;
        } else {
            encodings_detail::Store(p, high);
            p += 3;
        }
        p[0] = low.unit[1];
        p[1] = low.unit[2];
        p += 2;
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

void PercentUnitUnescaper::feed(std::u16string_view units, std::u16string& out) {
    const char16_t* in = units.data();
    const char16_t* const end = in + units.size();
    const size_t start = out.size();
    // Exactly one unit for each full group, so nothing needs trimming at the end. When the early
    // return below is taken this adds zero units.
    out.resize(start + (heldSize_ + units.size()) / 3);
    char16_t* p = out.data() + start;
    if (heldSize_ > 0) {
        const size_t taken = std::min<size_t>(3 - heldSize_, units.size());
        std::copy(in, in + taken, held_ + heldSize_);
        in += taken;
        heldSize_ += taken;
        if (heldSize_ < 3) return;
        *p++ = UnitOfGroup(held_);
        heldSize_ = 0;
    }
    for (; end - in >= 3; in += 3) *p++ = UnitOfGroup(in);
    // Fewer than three units remain, and any earlier held group has been written, so held_ is free
    // to take them.
    std::copy(in, end, held_);
    heldSize_ = static_cast<size_t>(end - in);
}

std::u16string EscapeText(std::u16string_view text) {
    PercentUnitEscaper escaper;
    return TransformWhole(escaper, text);
}

// "%4E2D" comes back as "N": "%4E" is one group and the leftover "2D" is dropped.
std::u16string UnEscapeText(std::u16string_view text) {
    PercentUnitUnescaper unescaper;
    return TransformWhole(unescaper, text);
}

}  // namespace marvessa
