/*
 * Checks the encoder and decoder of UTF-8 percent escapes against tables of texts and escaped
 * forms, then sends random texts through both. The tables cover what the round trip does not aim
 * at: lower-case digits, line breaks between pieces, overlong numbers and the exact messages for
 * bad pieces.
 */
#include "common/Errors.h"
#include "encodings/Utf8PercentEscape.h"
#include "tests/encodings/ExpectError.h"
#include "tests/encodings/RandomText.h"

#include <gtest/gtest.h>

#include <string>

namespace marvessa {
namespace {

using testing_support::ExpectError;
using testing_support::RandomText;
using testing_support::Show;

struct Pair {
    std::u16string text;
    std::u16string escaped;
};

TEST(EncodeUtf8Escapes, EscapesEveryUtf8Byte) {
    // The last two texts are built by count: a plain literal would end at the NUL, and a lone
    // surrogate has no literal. That surrogate becomes the bytes of U+FFFD, so it cannot be
    // decoded back.
    const Pair cases[] = {
        {u"", u""},
        {u"\u4e2d\u6587", u"%E4%B8%AD%E6%96%87"},
        {u"abc", u"%61%62%63"},
        {u"a b", u"%61%20%62"},
        {u"\U0001F600", u"%F0%9F%98%80"},
        {std::u16string(1, u'\0'), u"%00"},
        {std::u16string(1, 0xD83D), u"%EF%BF%BD"},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(Show(text));
        EXPECT_EQ(Show(EncodeUtf8Escapes(text)), Show(escaped));
    }
}

TEST(DecodeUtf8Escapes, CutsPiecesAndDecodesLeniently) {
    // A piece is read as one number and its low byte kept: E4B8AD leaves AD, a continuation byte
    // without a lead, hence one U+FFFD. In D6 D0 neither byte continues the other, hence two.
    const Pair cases[] = {
        {u"", u""},
        {u"", u"%%\r\n%"},
        {u"\u4e2d\u6587", u"%E4%B8%AD%E6%96%87"},
        {u"\u4e2d\u6587", u"%e4%b8%ad%e6%96%87"},
        {u"\u4e2d\u6587", u"E4%B8%AD%E6%96%87"},
        {u"\u4e2d\u6587", u"%%E4%%B8%%AD%E6%96%87"},
        {u"\u4e2d\u6587", u"%E4\r\n%B8%AD\n%E6\r%96%87\r\n"},
        {u"AB", u"%41%42"},
        {u"\uFFFD", u"%E4B8AD"},  // only the last two digits count
        {u"\uFFFD\uFFFD", u"%D6%D0"},
        {u"\uFFFD", u"%E4%B8"},  // one U+FFFD for a truncated sequence
        {u"a\uFFFDb", u"%61%80%62"},
        {std::u16string(u"\0A", 2), u"%00%41"},
        {u"A", u"%0000000041"},  // leading zeros are no digits
        {u"A", u"%FFFFFF41"},    // eight digits, just below 2^32
        {u"\U0001F600", u"%F0%9F%98%80"},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(Show(escaped));
        EXPECT_EQ(Show(DecodeUtf8Escapes(escaped)), Show(text));
    }
}

TEST(DecodeUtf8Escapes, RejectsAPieceThatIsNoHexNumber) {
    const Pair cases[] = {
        {u"%E4 %B8", u"'$E4 ' is not a valid integer value"},
        {u"%G1", u"'$G1' is not a valid integer value"},
        {u"%41%1FFFFFFFF", u"'$1FFFFFFFF' is not a valid integer value"},
        {u"%-41", u"'$-41' is not a valid integer value"},
        {u"%x41", u"'$x41' is not a valid integer value"},
        {u"% 41", u"'$ 41' is not a valid integer value"},
        {u"%\u4e2d", u"'$\u4e2d' is not a valid integer value"},
        // A quoted stretch keeps separators inside the piece, and its quotes.
        {u"%41%'a%b\r\nc'%42", u"'$'a%b\r\nc'' is not a valid integer value"},
        {u"%\"41%42", u"'$\"41%42' is not a valid integer value"},
        {u"%41\"%\"%42", u"'$41\"%\"' is not a valid integer value"},
        {u"%4'1%\"'%42", u"'$4'1%\"'' is not a valid integer value"},
    };
    // Here the first member of Pair holds the escaped input and the second the expected message.
    for (const auto& [escaped, message] : cases) {
        SCOPED_TRACE(Show(escaped));
        ExpectError<ConversionError>([&escaped = escaped] { DecodeUtf8Escapes(escaped); }, message);
    }
}

TEST(DecodeUtf8Escapes, UndoesTheEncodingOfTextsWithoutLoneSurrogates) {
    RandomText random(3629);
    for (int round = 0; round < 500; ++round) {
        const std::u16string text = random.Next(60);
        SCOPED_TRACE(Show(text));
        // Compares the units themselves, not their Show form, and stops at the first text that
        // differs.
        ASSERT_EQ(DecodeUtf8Escapes(EncodeUtf8Escapes(text)), text);
    }
}

}  // namespace
}  // namespace marvessa
