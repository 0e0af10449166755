#include "common/Utf8.h"
#include "text/AsciiCase.h"
#include "text/Reversal.h"

#include <gtest/gtest.h>

#include <random>

namespace marvessa {
namespace {

TEST(ReverseText, ReversesUnitByUnit) {
    struct Row {
        const char* name;
        std::u16string_view text;
        std::u16string_view reversed;
    };
    const Row rows[] = {
        {"empty", u"", u""},
        {"mixed", u"abc\u4e2d\u6587", u"\u6587\u4e2dcba"},
        {"two lines", u"ab\r\ncd", u"dc\n\rba"},
        {"surrogate pair", u"x\U0001F600", u"\xDE00\xD83Dx"},
        {"combining mark", u"e\u0301", u"\u0301e"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReverseText(row.text), row.reversed);
    }
}

TEST(ReverseText, TwiceGivesBackAnyText) {
    // Surrogate halves, paired or not, CR, LF and zero mixed with ordinary text.
    const char16_t pool[] = {u'a', u'Z', u'\r', u'\n', u'\0', u'\u4e2d', 0xD83D, 0xDE00, 0xFFFF};
    std::mt19937 rng(55);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pool) - 1);
    std::uniform_int_distribution<int> anyUnit(0, 0xFFFF);
    for (int round = 0; round < 200; ++round) {
        std::u16string text(static_cast<std::size_t>(round), u' ');
        for (char16_t& unit : text)
            unit = round % 2 ? pool[pick(rng)] : static_cast<char16_t>(anyUnit(rng));
        EXPECT_EQ(ReverseText(ReverseText(text)), text);
    }
}

// UTF-8 out: what the UTF-8 encoder makes of the reversed units, halves of
// reversed pairs that pair again included (runs of characters beyond the BMP).
TEST(ReverseUtf8ToUtf8, GivesTheEncodedReversedUnits) {
    const char16_t* const characters[] = {u"a",          u"\u00e9",     u"\u4e2d",
                                          u"\U0001F600", u"\U00010000", u"\U0010FFFF",
                                          u"\r\n",       u"\uFFFF",     u"\0"};
    std::mt19937 rng(13);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(characters) - 1);
    for (const std::size_t length : {0u, 1u, 2u, 9u, 1000u, 131072u, 300000u}) {
        std::u16string text;
        while (text.size() < length) text += characters[pick(rng)];
        std::string reversed;
        ReverseUtf8ToUtf8(EncodeUtf8(text), [&](std::string_view piece) { reversed += piece; });
        SCOPED_TRACE(length);
        EXPECT_TRUE(reversed == EncodeUtf8(ReverseText(text)));
    }
    // Two characters beyond the BMP: the high half of the second pairs with
    // the low half of the first; the outer halves are lone.
    std::string reversed;
    ReverseUtf8ToUtf8("\xF0\x90\x80\x80\xF0\x9F\x98\x80",
                      [&](std::string_view piece) { reversed += piece; });
    EXPECT_EQ(reversed, EncodeUtf8(u"\xFFFD\U0001F400\xFFFD"));
}

TEST(AsciiCase, ChangesTheAsciiLettersOnly) {
    EXPECT_EQ(AsciiLowerCase(u"Hello World"), u"hello world");
    EXPECT_EQ(AsciiUpperCase(u"Hello World"), u"HELLO WORLD");
    EXPECT_EQ(AsciiUpperCase(u""), u"");
    EXPECT_EQ(AsciiLowerCase(u""), u"");
}

TEST(AsciiCase, LeavesEveryOtherUnitAndTheLength) {
    // Full-width, accented, Greek, Cyrillic, CJK, digits, line breaks and the
    // neighbours of the letter ranges.
    const std::u16string others =
        u"\uff21\uff41\u00e9\u00c9\u03b1\u03a9\u044f\u0416\u4e2d09\r\n@[`{";
    EXPECT_EQ(AsciiUpperCase(others), others);
    EXPECT_EQ(AsciiLowerCase(others), others);

    std::u16string everyUnit(0x10000, u'\0');
    for (std::size_t i = 0; i < everyUnit.size(); ++i) everyUnit[i] = static_cast<char16_t>(i);
    const std::u16string upper = AsciiUpperCase(everyUnit);
    const std::u16string lower = AsciiLowerCase(everyUnit);
    ASSERT_EQ(upper.size(), everyUnit.size());
    ASSERT_EQ(lower.size(), everyUnit.size());
    for (std::size_t i = 0; i < everyUnit.size(); ++i) {
        const bool isLower = i >= 'a' && i <= 'z';
        const bool isUpper = i >= 'A' && i <= 'Z';
        ASSERT_EQ(upper[i], isLower ? i - 0x20 : i) << i;
        ASSERT_EQ(lower[i], isUpper ? i + 0x20 : i) << i;
    }
}

}  // namespace
}  // namespace marvessa
