/*
 * Checks UTF-8 conversion and the reading of code points from UTF-16 against fixed values. Lone
 * surrogates are the recurring edge: `NextCodePoint` returns them as they are, while `EncodeUtf8`
 * writes U+FFFD for them. Decoding is tested under both policies, strict ending in an
 * `EncodingError` and lenient in replacement characters.
 */
#include "common/Errors.h"
#include "common/Surrogates.h"
#include "common/Utf8.h"

#include <gtest/gtest.h>

namespace marvessa {
namespace {

TEST(NextCodePoint, JoinsAHighSurrogateOnlyWithALowOne) {
    struct Row {
        const char* name;
        std::u16string text;
        std::u32string codePoints;
    };
    const Row rows[] = {
        {"a pair and a unit", u"\U0001F600a", U"\U0001F600a"},
        {"a high surrogate before another unit", std::u16string{0xD83D, u'a'}, std::u32string{0xD83D, U'a'}},
        {"two high surrogates", std::u16string{0xD83D, 0xD83D, 0xDE00}, std::u32string{0xD83D, 0x1F600}},
        {"a high surrogate at the end", std::u16string{u'a', 0xD83D}, std::u32string{U'a', 0xD83D}},
        {"a low surrogate first", std::u16string{0xDE00, 0xD83D}, std::u32string{0xDE00, 0xD83D}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::u32string read;
        // `NextCodePoint` moves `pos` itself, by two units for a pair and one otherwise; the loop
        // relies on that to end.
        for (size_t pos = 0; pos < row.text.size();) read += NextCodePoint(row.text, pos);
        EXPECT_EQ(read, row.codePoints);
    }
}

TEST(EncodeUtf8, WritesPairsAsOneCharacterAndLoneSurrogatesAsReplacement) {
    EXPECT_EQ(EncodeUtf8(u""), "");
    EXPECT_EQ(EncodeUtf8(u"a\u00e9\u4e2d"), "a\xC3\xA9\xE4\xB8\xAD");
    EXPECT_EQ(EncodeUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(EncodeUtf8(std::u16string(1, 0xD83D)), "\xEF\xBF\xBD");
    EXPECT_EQ(EncodeUtf8(std::u16string{0xDE00, 0xD83D}), "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(EncodeUtf8(std::u16string(1, u'\0')), std::string(1, '\0'));
}

TEST(DecodeUtf8, RoundTripsEveryScalarValueClass) {
    // Takes the edges where the encoded length changes: U+07FF is the last of two bytes, U+0800
    // the first of three, U+10000 the first of four. The closing U+FEFF must survive as a
    // character.
    const std::u16string text = u"a\u00e9\u07ff\u0800\u4e2d\uffff\U00010000\U0010FFFF\uFEFF";
    EXPECT_EQ(DecodeUtf8(EncodeUtf8(text), Utf8Policy::Strict), text);
}

// The rows include an overlong form (C0 80), an encoded surrogate (ED A0 80), a value above
// U+10FFFF (F4 90 80 80) and a sequence cut short (E4 B8).
TEST(DecodeUtf8, StrictRejectsIllFormedInputWithTheSystemMessage) {
    for (const std::string bytes :
         {"\xD6\xD0", "\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8", "\x80", "\xFF"}) {
        SCOPED_TRACE(bytes);
        try {
            DecodeUtf8(bytes, Utf8Policy::Strict);
            FAIL() << "no error";
        } catch (const EncodingError& error) {
            EXPECT_EQ(error.message(), kNoMappingMessage);
        }
    }
}

TEST(DecodeUtf8, LenientGivesOneReplacementPerMaximalSubpart) {
    // The example of the Unicode Standard, section 3.9 ("U+FFFD substitution of maximal subparts").
    const std::string bytes = "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64";
    EXPECT_EQ(DecodeUtf8(bytes, Utf8Policy::Lenient), u"a\uFFFD\uFFFD\uFFFDb\uFFFDc\uFFFD\uFFFDd");
    // After ED only 80 to 9F may follow, so A0 does not continue it and each of the three bytes is
    // replaced separately. E4 B8 is a valid beginning and gives just one.
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80", Utf8Policy::Lenient), u"\uFFFD\uFFFD\uFFFD");
    EXPECT_EQ(DecodeUtf8("\xE4\xB8", Utf8Policy::Lenient), u"\uFFFD");
    EXPECT_EQ(DecodeUtf8("\xAD", Utf8Policy::Lenient), u"\uFFFD");
}

}  // namespace
}  // namespace marvessa
