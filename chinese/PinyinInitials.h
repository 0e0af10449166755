#pragma once

#include "common/TextTransform.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace marvessa {

// The area-position codes (area * 100 + position, both bounds inclusive) of
// the GB2312 level-1 characters whose reading begins with one letter.
struct InitialCodeRange {
    int32_t first;
    int32_t last;
};

// One row per letter A..Z; I, U and V hold the empty range 9999..0.
inline constexpr std::array<InitialCodeRange, 26> InitialCodeRanges{{
    {1601, 1636}, {1637, 1832}, {1833, 2077}, {2078, 2273}, {2274, 2301}, {2302, 2432},
    {2433, 2593}, {2594, 2786}, {9999, 0},    {2787, 3105}, {3106, 3211}, {3212, 3471},
    {3472, 3634}, {3635, 3722}, {3723, 3729}, {3730, 3857}, {3858, 4026}, {4027, 4085},
    {4086, 4389}, {4390, 4557}, {9999, 0},    {9999, 0},    {4558, 4683}, {4684, 4924},
    {4925, 5248}, {5249, 5589},
}};

// Pinyin initials of U+4E00..U+9FA5: three units per character (62,706 in
// all), the initial that counts in the first slot, further letters or spaces
// after it.
extern const std::u16string_view PinyinInitialTable;

// Upper-case initials by GB2312 code: each unit is taken by itself (a
// surrogate half has no code page 936 code, so it stays). A GB2312 level-1
// character becomes its letter from InitialCodeRanges; other codes with both
// bytes at 0xA0 or above are dropped; every other unit stays. Unit by unit,
// so pieces need no state.
class InitialsByGb2312RangeTransform final : public TextTransform {
  public:
    InitialsByGb2312RangeTransform();

    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string&) override {}

  private:
    const char16_t* outputOf_;  // per unit: its output, 0 when it is dropped
};

// Lower-case initials by table: each unit of U+4E00..U+9FA5 becomes the first
// slot of its PinyinInitialTable entry; every other unit stays.
class InitialsByTableTransform final : public TextTransform {
  public:
    InitialsByTableTransform();

    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string&) override {}

  private:
    const char16_t* outputOf_;  // per unit: its output
};

std::u16string InitialsByGb2312Range(std::u16string_view text);
std::u16string InitialsByTable(std::u16string_view text);

// The first-slot initial of a character of U+4E00..U+9FA5 (decided by its
// first unit), the argument itself otherwise; empty for an empty argument.
std::u16string PinyinInitialOf(std::u16string_view character);

}  // namespace marvessa
