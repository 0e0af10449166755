#include "chinese/PinyinInitials.h"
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
    };
    for (const auto& [input, upper, lower] : cases) {
        SCOPED_TRACE(EncodeUtf8(input));
        EXPECT_EQ(InitialsByGb2312Range(input), upper);
        EXPECT_EQ(InitialsByTable(input), lower);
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
