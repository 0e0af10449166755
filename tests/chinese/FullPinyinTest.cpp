#include "chinese/FullPinyin.h"
#include "common/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

namespace marvessa {
namespace {

struct Case {
    std::u16string input;
    std::u16string expected;
};

void ExpectConversions(std::span<const Case> cases, auto convert) {
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(EncodeUtf8(input));
        EXPECT_EQ(convert(input), expected);
    }
}

TEST(FullPinyinConvert, FollowsTheLinesItIsGiven) {
    const std::vector<std::u16string_view> lines = {
        u"中|zhong", u"a|first", u"A|second",  // case-blind: the last of a/A decides
        u"国|guo",   u"国|gwo",                // the last matching line decides
        u"qu,ren",   u"x|y|z",                 // no "|": no entry; more "|": two fields
        u"",         u"人|ren",  u"b|",       u"\r|cr",
        u"s|ess",    u"s|",      u"sh,i",  // "sh,i" leaves the entry of s alone
    };
    const Case cases[] = {
        {u"", u""},
        {u"中国人", u"中(zhong)国(gwo)人(ren)"},
        {u"aA", u"A(second)A(second)"},
        {u"q", u""},
        {u"Q", u""},
        {u"x", u"x(y)"},
        {u"X", u"x(y)"},  // the line's own text, not the input's, is written
        {u"b", u"b()"},
        {u"S", u"s()"},
        {u"中\r\n国", u"中(zhong)国(gwo)"},  // the pair goes, the lone CR stays and matches
        {u"中\r国", u"中(zhong)\r(cr)国(gwo)"},
        {u"\r\r\n", u"\r(cr)"},
        {u"y1 ，", u""},
    };
    ExpectConversions(cases,
                      [&](std::u16string_view text) { return FullPinyinConvert(text, lines); });
}

TEST(FullPinyinConvert, WithoutLinesAddsNothing) {
    EXPECT_EQ(FullPinyinConvert(u"中国", {}), u"");
}

TEST(FullPinyinOfText, ListsEveryReadingFromTheDictionary) {
    const Case cases[] = {
        {u"", u""},
        {u"中国人", u"中(zhong)国(guo)人(ren)"},
        {u"丁", u"丁(ding,zheng)"},
        {u"行", u"行(xing,hang,heng)"},
        {u"丆", u"丆(none)"},
        {u"吕", u"吕(lu:)"},
        {u"竓", u"竓()"},
        {u"竕", u"竕()"},
        {u"中\r\n国", u"中(zhong)国(guo)"},
        {u"國", u"國(guo)"},
        {u"中1国", u"中(zhong)国(guo)"},
        {u"qQsS abc,。〇\U00020000", u""},  // letters, punctuation, beyond the range
        {u"一龥", u"一(yi)龥(yue)"},
    };
    ExpectConversions(cases, FullPinyinOfText);
}

TEST(FullPinyinOfText, AgreesWithFullPinyinConvertOverTheSameLines) {
    const std::u16string text = u"中华人民共和国\r\n率领\n诶";
    EXPECT_EQ(FullPinyinOfText(text), FullPinyinConvert(text, PinyinDictionaryLines()));
}

}  // namespace
}  // namespace marvessa
