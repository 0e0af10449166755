#include "encodings/Gbk.h"

#include <gtest/gtest.h>

namespace marvessa {
namespace {

TEST(ToGbkText, WritesCodePage936) {
    EXPECT_EQ(ToGbkText(u""), "");
    EXPECT_EQ(ToGbkText(u"abc"), "abc");
    EXPECT_EQ(ToGbkText(u"\u4e2d\u56fd"), "\xD6\xD0\xB9\xFA");
    EXPECT_EQ(ToGbkText(u"\u570b"), "\x87\xF8");  // a GBK character outside GB2312
    EXPECT_EQ(ToGbkText(u"\u20ac"), "\x80");      // the euro sign of code page 936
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

TEST(GbkBytesOfUnit, EncodesEachUnitByItself) {
    EXPECT_EQ(GbkBytesOfUnit(u'a'), "a");
    EXPECT_EQ(GbkBytesOfUnit(u'\u4e2d'), "\xD6\xD0");
    EXPECT_EQ(GbkBytesOfUnit(u'\uff0c'), "\xA3\xAC");
    EXPECT_EQ(GbkBytesOfUnit(0xD83D), "?");
    EXPECT_EQ(GbkBytesOfUnit(0xDE00), "?");
    EXPECT_EQ(GbkBytesOfUnit(u'\0'), std::string(1, '\0'));
}

std::string EncodeInPieces(std::string_view utf8, size_t cut1, size_t cut2) {
    Utf8ToGbkEncoder encoder;
    std::string out(Utf8ToGbkEncoder::MaxBytesFor(utf8.size()) * 3, '\0');
    char* end = out.data();
    end = encoder.encode(utf8.substr(0, cut1), end);
    end = encoder.encode(utf8.substr(cut1, cut2 - cut1), end);
    end = encoder.encode(utf8.substr(cut2), end);
    end = encoder.finish(end);
    out.resize(static_cast<size_t>(end - out.data()));
    return out;
}

// The bytes ToGbkText writes above, from the UTF-8 of the text, cut anywhere.
TEST(Utf8ToGbkEncoder, WritesCodePage936FromUtf8CutAnywhere) {
    struct Case {
        std::string utf8;
        std::string gbk;
    };
    const Case cases[] = {
        {"", ""},
        {"plain ASCII longer than a word", "plain ASCII longer than a word"},
        {"\u4e2d\u56fd and \u570b", "\xD6\xD0\xB9\xFA and \x87\xF8"},
        {"\u20ac\uff0c", "\x80\xA3\xAC"},
        {"a\u00adb\u0e01c\U0001F600d\ufffd", "a?b?c?d?"},
        {std::string("x\0y", 3), std::string("x\0y", 3)},
        {"12345678\u4e2d12345678", "12345678\xD6\xD0" "12345678"},
    };
    for (const Case& c : cases)
        for (size_t cut1 = 0; cut1 <= c.utf8.size(); ++cut1)
            for (size_t cut2 = cut1; cut2 <= c.utf8.size(); ++cut2)
                ASSERT_EQ(EncodeInPieces(c.utf8, cut1, cut2), c.gbk) << c.utf8 << " " << cut1 << " " << cut2;
}

// Not UTF-8 at all (only a caller's bug can pass it): never more bytes than
// promised, a "?" for what does not read.
TEST(Utf8ToGbkEncoder, WritesAQuestionMarkForBytesThatAreNotUtf8) {
    EXPECT_EQ(EncodeInPieces("a\xFF" "b", 3, 3), "a?b");
    EXPECT_EQ(EncodeInPieces("a\xE4\xB8", 3, 3), "a?");
    EXPECT_EQ(EncodeInPieces("\xE4\xB8z", 1, 2), "?z");
    EXPECT_EQ(EncodeInPieces("\x80\x80", 0, 0), "??");
}

}  // namespace
}  // namespace marvessa
