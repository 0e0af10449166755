#include "common/Errors.h"
#include "encodings/UnicodeEscape.h"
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

TEST(UnicodeEscapeText, EscapesTheEightAndEverythingAboveU00FF) {
    // Control codes without a letter of their own, such as U+0001 and U+001F, pass through raw, as
    // does the apostrophe. A character outside the BMP becomes two escapes, one for each
    // surrogate.
    const Pair cases[] = {
        {u"", u""},
        {u"\u4e2d\u6587", u"\\u4e2d\\u6587"},
        {u"Hello, \u4e16\u754c!", u"Hello, \\u4e16\\u754c!"},
        {u"\u20ac", u"\\u20ac"},
        {u"\u0101", u"\\u0101"},
        {u"\u00e9\u00ff", u"\u00e9\u00ff"},
        {u"a\r\nb", u"a\\r\\nb"},
        {u"C:/x\\y", u"C:\\/x\\\\y"},
        {u"\b\t\n\f\r\"/\\", u"\\b\\t\\n\\f\\r\\\"\\/\\\\"},
        {u"\U0001F600", u"\\ud83d\\ude00"},
        {std::u16string{u'\0', u'\x01', u'\x1f', u'\''},
         std::u16string{u'\0', u'\x01', u'\x1f', u'\''}},
        {std::u16string(1, 0xDC00), u"\\udc00"},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(Show(text));
        EXPECT_EQ(Show(UnicodeEscapeText(text)), Show(escaped));
    }
}

TEST(UnicodeUnescapeText, ReadsEscapesAndEndsInsideOne) {
    const Pair cases[] = {
        {u"", u""},
        {u"\u4e2d\u6587", u"\\u4e2d\\u6587"},
        {u"\u4e2d\u6587", u"\\u4E2D\\u6587"},
        {u"\U0001F600", u"\\ud83d\\ude00"},
        {u"\n", u"\\n"},
        {u"\b\t\n\f\r\"/\\", u"\\b\\t\\n\\f\\r\\\"\\/\\\\"},
        {std::u16string(u"\0"
                        "41",
                        3),
         u"\\x41"},
        {std::u16string(u"ab\0"
                        "41",
                        5),
         u"ab\\x41"},
        {std::u16string(u"\0", 1), u"\\N"},  // uppercase letters are unknown escapes
        {std::u16string(u"a\0", 2), u"a\\"},
        {u"\u0012", u"\\u12"},
        {u"x\u0001", u"x\\u1"},
        {u"\u00e9\u4e2d", u"\u00e9\u4e2d"},
        {u"\u4e2d5", u"\\u4e2d5"},
        {std::u16string(u"\0"
                        "4e2d",
                        5),
         u"\\U4e2d"},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(Show(escaped));
        EXPECT_EQ(Show(UnicodeUnescapeText(escaped)), Show(text));
    }
}

TEST(UnicodeUnescapeText, RejectsAUEscapeWithoutHexDigits) {
    const Pair cases[] = {
        {u"\\u4e2x", u"'$4e2x' is not a valid integer value"},
        {u"\\u", u"'$' is not a valid integer value"},
        {u"ab\\u", u"'$' is not a valid integer value"},
        {u"\\u12 4", u"'$12 4' is not a valid integer value"},
        {u"\\u12 ", u"'$12 ' is not a valid integer value"},
        {u"\\u-123", u"'$-123' is not a valid integer value"},
        {u"\\u\u4e2d", u"'$\u4e2d' is not a valid integer value"},
    };
    for (const auto& [escaped, message] : cases) {
        SCOPED_TRACE(Show(escaped));
        // Lambdas could not capture a structured binding by name before C++20, hence the
        // initializer.
        ExpectError<ConversionError>([&escaped = escaped] { UnicodeUnescapeText(escaped); },
                                     message);
    }
}

TEST(UnicodeUnescapeText, UndoesTheEscapingOfEveryText) {
    RandomText random(8259);
    for (int round = 0; round < 500; ++round) {
        const std::u16string text = random.Next(60, /*loneSurrogates=*/true);
        SCOPED_TRACE(Show(text));
        // Compares the units themselves, because UTF-8 has no valid form for the lone surrogates
        // in these texts.
        ASSERT_EQ(UnicodeUnescapeText(UnicodeEscapeText(text)), text);
    }
}

}  // namespace
}  // namespace marvessa
