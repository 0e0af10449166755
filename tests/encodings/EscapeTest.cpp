/*
 * Checks percent escaping of UTF-16 text with tables of texts and their escaped forms, in both
 * directions, plus the digit arithmetic behind the reader. The writer uses two digits up to U+00FF
 * and three or four above, while the reader takes fixed groups of three units, so the round trip
 * is tested just for units up to U+00FF.
 */
#include "encodings/PercentUnitEscape.h"
#include "tests/encodings/ExpectError.h"

#include <gtest/gtest.h>

#include <string>

namespace marvessa {
namespace {

using testing_support::Show;

struct Pair {
    std::u16string text;
    std::u16string escaped;
};

TEST(EscapeText, WritesEveryUnitAsPercentAndUppercaseHex) {
    const Pair cases[] = {
        {u"", u""},
        {u"A", u"%41"},
        {u"a b", u"%61%20%62"},
        {u"\u4e2d\u6587", u"%4E2D%6587"},
        {u"\u0101", u"%101"},
        {u"a\r\nb", u"%61%0D%0A%62"},
        {u"\U0001F600", u"%D83D%DE00"},
        {std::u16string(1, u'\0'), u"%00"},
        {u"\u00ff\u0100\u0fff\u1000\uffff", u"%FF%100%FFF%1000%FFFF"},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(Show(text));
        EXPECT_EQ(Show(EscapeText(text)), Show(escaped));
    }
}

TEST(UnEscapeText, ReadsGroupsOfThreeUnits) {
    // A space counts as a digit worth -16 when it comes first, but after the last digit it is left
    // out: "%4 " gives 4, not 4 * 16 - 16 = 48.
    const Pair cases[] = {
        {u"", u""},
        {u"AB", u"%41%42"},
        {u"a\r\nb", u"%61%0D%0A%62"},
        {u"N", u"%4E2D"},  // the two units after the group are dropped
        {u"n", u"%4e"},    // 4 * 16 + 46: lowercase is no digit here
        {u"A", u"%41%4"},
        {u"", u"%4"},
        {u"\u00bc", u"ABC"},  // the first unit of a group is never read
        {u"\u0004", u"%4 "},
        {std::u16string(1, u'\0'), u"%  "},  // no digit left after the first unit
        {std::u16string(u"\0A", 2), u"%00%41"},
        {u"\uff0a", u"% A"},            // -16 * 16 + 10, modulo 65536
        {u"\u44b0", u"%\u4e2d\u6587"},  // (0x4E2D - 55) * 16 + 0x6587 - 55, modulo 65536
        {u"\ufc48", u"%\uffff\uffff"},  // the largest number a group can give
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(Show(escaped));
        EXPECT_EQ(Show(UnEscapeText(escaped)), Show(text));
    }
}

TEST(UnEscapeText, UndoesEscapeUpToU00FF) {
    std::u16string text;
    for (char16_t unit = 0; unit <= 0xFF; ++unit) text += unit;
    EXPECT_EQ(UnEscapeText(EscapeText(text)), text);
}

TEST(UncheckedHexDigitValue, SubtractsFiftyFiveFromAUpAndFortyEightBelow) {
    // The two ranges meet just below 'A': '@' still loses 48, so its 64 - 48 = 16 equals 'G' with
    // 71 - 55. Results can leave 0 to 15 on both sides.
    const std::pair<char16_t, int> cases[] = {
        {u'0', 0},  {u'9', 9},   {u'A', 10},   {u'F', 15}, {u'G', 16}, {u'a', 42},
        {u'e', 46}, {u' ', -16}, {u'\0', -48}, {u'@', 16}, {u':', 10}, {u'\uffff', 65480},
    };
    for (const auto& [unit, value] : cases) {
        SCOPED_TRACE(static_cast<int>(unit));
        EXPECT_EQ(UncheckedHexDigitValue(unit), value);
    }
}

}  // namespace
}  // namespace marvessa
