/*
 * Checks the code page 936 conversions against bytes written out by hand, in both directions and
 * for single UTF-16 units. What the code page cannot hold becomes a question mark, and a cut byte
 * sequence still gives some text. A round trip ties the two directions together.
 */
#include "common/Gbk.h"

#include <gtest/gtest.h>

namespace marvessa {
namespace {

TEST(ToGbkText, WritesCodePage936) {
    EXPECT_EQ(ToGbkText(u""), "");
    EXPECT_EQ(ToGbkText(u"abc"), "abc");
    EXPECT_EQ(ToGbkText(u"\u4e2d\u56fd"), "\xD6\xD0\xB9\xFA");
    EXPECT_EQ(ToGbkText(u"\u570b"), "\x87\xF8");  // a GBK character outside GB2312
    EXPECT_EQ(ToGbkText(u"\u20ac"), "\x80");      // the euro sign of code page 936
    // Built with a count, because a literal passed as a pointer would end at the NUL and test the
    // empty text again.
    EXPECT_EQ(ToGbkText(std::u16string(1, u'\0')), std::string(1, '\0'));
}

TEST(ToGbkText, WritesOneQuestionMarkForEachCharacterItCannotHold) {
    // ICU's own substitution silently drops the default-ignorable ones.
    EXPECT_EQ(ToGbkText(u"a\u00adb\u200bc\ufeffd"), "a?b?c?d");
    EXPECT_EQ(ToGbkText(u"\u0e01"), "?");
    EXPECT_EQ(ToGbkText(u"\U0001F600"), "?");
    EXPECT_EQ(ToGbkText(std::u16string{u'x', 0xD83D, u'y'}), "x?y");
    EXPECT_EQ(ToGbkText(std::u16string{0xDE00}), "?");
}

TEST(FromGbkText, ReadsCodePage936AndNeverFails) {
    EXPECT_EQ(FromGbkText("\xD6\xD0\xB9\xFA"), u"\u4e2d\u56fd");
    EXPECT_EQ(FromGbkText(std::string("a\0b", 3)), std::u16string(u"a\0b", 3));
    EXPECT_FALSE(FromGbkText("\xD6").empty());  // a lone lead byte becomes a substitute
    const std::u16string text = u"\u4e2d\u6587 text \u570b\u8a9e";
    EXPECT_EQ(FromGbkText(ToGbkText(text)), text);
}

// Each half of a pair gives its own question mark here, whereas `ToGbkText` writes one for the
// whole pair.
TEST(GbkBytesOfUnit, EncodesEachUnitByItself) {
    EXPECT_EQ(GbkBytesOfUnit(u'a'), "a");
    EXPECT_EQ(GbkBytesOfUnit(u'\u4e2d'), "\xD6\xD0");
    EXPECT_EQ(GbkBytesOfUnit(u'\uff0c'), "\xA3\xAC");
    EXPECT_EQ(GbkBytesOfUnit(0xD83D), "?");
    EXPECT_EQ(GbkBytesOfUnit(0xDE00), "?");
    EXPECT_EQ(GbkBytesOfUnit(u'\0'), std::string(1, '\0'));
}

}  // namespace
}  // namespace marvessa
