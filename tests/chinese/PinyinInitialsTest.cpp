#include "chinese/AreaPositionCode.h"
#include "chinese/PinyinInitials.h"
#include "encodings/Gbk.h"
#include "common/Utf8.h"

#include <gtest/gtest.h>

namespace marvessa {
namespace {

struct Case {
    std::u16string input;
    std::u16string upper;
    std::u16string lower;
};

TEST(PinyinInitials, ConvertUpperByCodeRangeAndLowerByTable) {
    const Case cases[] = {
        {u"", u"", u""},
        {u"中国人", u"ZGR", u"zgr"},
        {u"行长", u"XC", u"xc"},
        {u"重庆", u"ZQ", u"zq"},
        {u"abc中", u"abcZ", u"abcz"},
        {u"ABC", u"ABC", u"ABC"},
        {u"你好，世界！", u"NHSJ", u"nh，sj！"},
        {u"亍", u"", u"c"},         // level 2: dropped in upper case
        {u"國語", u"國語", u"gy"},  // GBK outside GB2312 stays in upper case
        {u"丂", u"丂", u"k"},
        {u"Ａ１", u"", u"Ａ１"},
        {u"〇", u"〇", u"〇"},
        {u"啊座", u"AZ", u"az"},  // the first and last level-1 characters
        {u"中\r\n国", u"Z\r\nG", u"z\r\ng"},
        {u"\U00020000", u"\U00020000", u"\U00020000"},
        {u"\uE000", u"", u"\uE000"},        // user-defined area AAA1: dropped
        {u"\u0E01", u"\u0E01", u"\u0E01"},  // no code page 936 code: "?" is below 0xA0
        {std::u16string(u"\0亍\0中", 4), std::u16string(u"\0\0Z", 3),
         std::u16string(u"\0c\0z", 4)},  // U+0000 stays, next to a dropped unit
    };
    for (const auto& [input, upper, lower] : cases) {
        SCOPED_TRACE(EncodeUtf8(input));
        EXPECT_EQ(InitialsByGb2312Range(input), upper);
        EXPECT_EQ(InitialsByTable(input), lower);
    }
}

// The plain rule for one unit: its code page 936 bytes, their code, and the
// first range that holds it; empty when the unit is dropped.
std::u16string ByGb2312Range(char16_t unit) {
    const std::string_view bytes = GbkBytesOfUnit(unit);
    const int b0 = static_cast<unsigned char>(bytes[0]);
    const int b1 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
    if (b0 < 0xA0 || b1 < 0xA0) return std::u16string(1, unit);
    const int code = (b0 - 0xA0) * 100 + (b1 - 0xA0);
    for (size_t letter = 0; letter < InitialCodeRanges.size(); ++letter)
        if (InitialCodeRanges[letter].first <= code && code <= InitialCodeRanges[letter].last)
            return std::u16string(1, static_cast<char16_t>(u'A' + letter));
    return {};
}

// Every unit at once, lone surrogates and U+0000 included, against the plain
// rules; and every level-1 code, decoded, gives its range's letter.
TEST(PinyinInitials, FollowThePlainRulesForEveryUnit) {
    std::u16string all;
    for (char32_t unit = 0; unit < 0x10000; ++unit) all += static_cast<char16_t>(unit);

    std::u16string expected;
    for (const char16_t unit : all) expected += ByGb2312Range(unit);
    EXPECT_TRUE(InitialsByGb2312Range(all) == expected);
    for (size_t letter = 0; letter < InitialCodeRanges.size(); ++letter) {
        const InitialCodeRange range = InitialCodeRanges[letter];
        for (int32_t code = range.first; code <= range.last; ++code) {
            if (code % 100 < 1 || code % 100 > 94) continue;
            const std::u16string character =
                CharacterOfAreaPositionCode(static_cast<uint16_t>(code));
            ASSERT_EQ(InitialsByGb2312Range(character),
                      std::u16string(1, static_cast<char16_t>(u'A' + letter)))
                << code;
        }
    }

    // Lower case: the first slot inside U+4E00..U+9FA5, the unit itself elsewhere.
    const std::u16string lower = InitialsByTable(all);
    ASSERT_EQ(lower.size(), all.size());
    for (size_t unit = 0; unit < all.size(); ++unit) {
        const bool inTable = unit >= 0x4E00 && unit <= 0x9FA5;
        ASSERT_EQ(lower[unit], inTable ? PinyinInitialTable[3 * (unit - 0x4E00)] : all[unit])
            << unit;
    }
}

TEST(PinyinInitialOf, GivesTheFirstSlotInsideTheRangeOnly) {
    const std::u16string_view cases[][2] = {
        {u"", u""},    {u"一", u"y"},          {u"丁", u"d"},
        {u"中", u"z"}, {u"龥", u"y"},          {u"〇", u"〇"},
        {u"a", u"a"},  {u"\u9FA6", u"\u9FA6"}, {u"\U00020000", u"\U00020000"},
    };
    for (const auto& [character, initial] : cases) {
        SCOPED_TRACE(EncodeUtf8(character));
        EXPECT_EQ(PinyinInitialOf(character), initial);
    }
}

TEST(InitialCodeRanges, RunsConsecutivelyOverLevelOne) {
    int32_t next = 1601;
    for (size_t letter = 0; letter < InitialCodeRanges.size(); ++letter) {
        const InitialCodeRange range = InitialCodeRanges[letter];
        const char name = static_cast<char>('A' + letter);
        SCOPED_TRACE(name);
        if (name == 'I' || name == 'U' || name == 'V') {
            EXPECT_EQ(range.first, 9999);
            EXPECT_EQ(range.last, 0);
            continue;
        }
        EXPECT_EQ(range.first, next);
        EXPECT_LE(range.first, range.last);
        next = range.last + 1;
    }
    EXPECT_EQ(next, 5590);
}

}  // namespace
}  // namespace marvessa
