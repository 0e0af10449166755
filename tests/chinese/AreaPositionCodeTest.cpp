#include "chinese/AreaPositionCode.h"
#include "common/Errors.h"
#include "common/Utf8.h"

#include <gtest/gtest.h>

namespace marvessa {
namespace {

struct Case {
    std::u16string input;
    std::u16string expected;
};

TEST(AreaPositionCodes, WriteEachUnitWithItsAreaPositionCode) {
    const Case cases[] = {
        {u"", u""},
        {u"中国", u"中(5448)国(2590)"},
        {u"啊", u"啊(1601)"},  // leading zero of the position
        {u"阿", u"阿(1602)"},
        {u"，", u"，(312)"},
        {u"a", u"a(-63-160)"},  // single byte: second byte counts as 0
        {u"1", u"1(-111-160)"},
        {u" ", u" (-128-160)"},
        {u"國", u"國(-2588)"},  // GBK outside GB2312: negative parts
        {u"丂", u"丂(-31-96)"},
        {u"〇", u"〇(9-10)"},
        {u"\r\n", u"\r(-147-160)\n(-150-160)"},
        {u"\U00020000", u"\xD840(-97-160)\xDC00(-97-160)"},  // each half is "?"
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(EncodeUtf8(input));
        EXPECT_EQ(AreaPositionCodesOfText(input), expected);
    }
}

TEST(AreaPositionCodes, ConvertInputOfAnyLength) {
    // Far beyond the 255 units the original working copy held.
    std::u16string input, expected;
    for (int i = 0; i < 1000; ++i) {
        input += u"中";
        expected += u"中(5448)";
    }
    EXPECT_EQ(AreaPositionCodesOfText(input), expected);
}

TEST(AreaPositionCodeOf, WritesAreaThenPositionFromTheBytes) {
    EXPECT_EQ(AreaPositionCodeOf("\xB0\xA1"), u"1601");
    EXPECT_EQ(AreaPositionCodeOf("\xD6\xD0"), u"5448");
    EXPECT_EQ(AreaPositionCodeOf("\xA1\xAA"), u"110");  // position 10: no leading zero
    EXPECT_EQ(AreaPositionCodeOf("\xA0\xA0"), u"000");  // area 0, position 0
    EXPECT_EQ(AreaPositionCodeOf("?"), u"-97-160");
}

TEST(AreaPositionCharacter, ReadsTheWholeTextAsOneCode) {
    const Case cases[] = {
        {u"1601", u"啊"},  {u"5448", u"中"},   {u" 5448", u"中"}, {u"312", u"，"},
        {u"71084", u"仔"}, {u"5548", u"仔"},   {u"$1548", u"中"}, {u"2590", u"国"},
        {u"+1602", u"阿"}, {u"-63935", u"啊"},  // low 16 bits of -63935 are 1601
    };
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(EncodeUtf8(input));
        EXPECT_EQ(AreaPositionCharacterOfText(input), expected);
    }
}

TEST(AreaPositionCharacter, RejectsTextThatIsNotAnInteger) {
    for (const std::u16string text : {u"5448 ", u"abc", u"中(5448)", u""}) {
        SCOPED_TRACE(EncodeUtf8(text));
        try {
            AreaPositionCharacterOfText(text);
            FAIL() << "no error";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.message(), u"'" + text + u"' is not a valid integer value");
        }
    }
}

// A list of codes goes a line at a time: breaks stay, an empty line stays
// empty, and any split of the text gives the same result.
TEST(AreaPositionCharacterLines, ReadEachLineAsOneCode) {
    const std::u16string text = u"1601\r\n\n$1548\n5448";
    const std::u16string expected = u"啊\r\n\n中\n中";
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        AreaPositionCharacterLinesTransform transform;
        std::u16string out;
        transform.feed(std::u16string_view(text).substr(0, cut), out);
        transform.feed(std::u16string_view(text).substr(cut), out);
        transform.finish(out);
        EXPECT_EQ(out, expected) << "cut at " << cut;
    }
}

// A bad line fails with the same message as a whole text; a line too long to
// be a code is refused as soon as it is, quoting no more than its start.
TEST(AreaPositionCharacterLines, RejectBadLinesQuotingAtMostTheirStart) {
    const std::u16string longLine(100000, u'9');
    const struct {
        std::u16string text;
        std::u16string message;
    } cases[] = {
        {u"1601\n  \n", u"'  ' is not a valid integer value"},
        {u"1601\nabc", u"'abc' is not a valid integer value"},
        {longLine, u"'" + longLine.substr(0, 80) + u"…' is not a valid integer value"},
        {u"1601\n" + longLine + u"\n1601", u"'" + longLine.substr(0, 80) + u"…' is not a valid integer value"},
    };
    for (const auto& [text, message] : cases) {
        AreaPositionCharacterLinesTransform transform;
        std::u16string out;
        try {
            transform.feed(text, out);
            transform.finish(out);
            ADD_FAILURE() << "no error for " << EncodeUtf8(text.substr(0, 20));
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.message(), message);
        }
    }
}

// Python 3's gbk codec decodes 7,478 codes of the 94 x 94 grid (the 7,445 of
// its gb2312 codec plus 33 GBK additions in areas 2, 6 and 8); the rest are
// unassigned or user-defined. The sum of code * code point over them pins
// which character each code gives, so a decoder that lost or moved
// characters fails here, not only one whose round trip breaks:
//   n = s = 0
//   for a in range(1, 95):
//       for p in range(1, 95):
//           try: c = bytes([a + 160, p + 160]).decode('gbk')
//           except UnicodeDecodeError: continue
//           n += 1; s += (a * 100 + p) * ord(c)
//   print(n, s)  # 7478 1068060545564
TEST(CharacterOfAreaPositionCode, RoundTripsEveryGb2312Character) {
    int checked = 0;
    uint64_t weightedSum = 0;
    for (uint16_t area = 1; area <= 94; ++area)
        for (uint16_t position = 1; position <= 94; ++position) {
            const uint16_t code = area * 100 + position;
            const std::u16string character = CharacterOfAreaPositionCode(code);
            const bool privateUse = character[0] >= 0xE000 && character[0] <= 0xF8FF;
            if (character.size() != 1 || character == u"\uFFFD" || privateUse)
                continue;  // unassigned and user-defined codes
            ++checked;
            weightedSum += uint64_t{code} * character[0];
            SCOPED_TRACE(code);
            const std::string digits = std::to_string(code);
            EXPECT_EQ(AreaPositionCodesOfText(character),
                      character + u"(" + std::u16string(digits.begin(), digits.end()) + u")");
        }
    EXPECT_EQ(checked, 7478);
    EXPECT_EQ(weightedSum, 1068060545564u);
}

}  // namespace
}  // namespace marvessa
