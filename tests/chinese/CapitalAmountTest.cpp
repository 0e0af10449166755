// Amounts in capital numerals: the People's Bank of China's own examples both
// ways, a table of edge cases both ways, the other forms the rules allow, and
// the errors.
#include "chinese/CapitalAmount.h"
#include "common/Errors.h"
#include "common/Utf8.h"

#include <gtest/gtest.h>

namespace marvessa {
namespace {

// figures and canonical differ on purpose: the input may carry a currency sign, separators,
// full-width digits or spaces, while the answer is plain digits with exactly two decimals.
// ¥1,409.50 therefore comes back as 1409.50.
struct Pair {
    std::u16string_view figures;    // as cny-words takes them
    std::u16string_view words;      // the one form cny-words writes
    std::u16string_view canonical;  // what cny-number answers
};

// 《支付结算办法》附件一, 正确填写票据和结算凭证的基本规定, 第四条.
constexpr Pair kRegulation[] = {
    {u"¥1,409.50", u"壹仟肆佰零玖元伍角", u"1409.50"},
    {u"¥6,007.14", u"陆仟零柒元壹角肆分", u"6007.14"},
    {u"¥1,680.32", u"壹仟陆佰捌拾元零叁角贰分", u"1680.32"},
    {u"¥107,000.53", u"壹拾万柒仟元零伍角叁分", u"107000.53"},
    {u"¥16,409.02", u"壹万陆仟肆佰零玖元零贰分", u"16409.02"},
    {u"¥325.04", u"叁佰贰拾伍元零肆分", u"325.04"},
};

// Most rows pin where 零 goes. In 100100 the thousands digit is zero, so 零 follows 万; in 1001000
// that digit is 1, so 壹佰万壹仟 has none. When the yuan amount ends in zero and the 角 is not zero, 零
// follows 元 (1680.30), but 1681.20 goes straight from 元 to 贰角. Below one yuan, 元 is left out
// altogether, except for zero itself, which is 零元整.
constexpr Pair kEdges[] = {
    {u"0", u"零元整", u"0.00"},
    {u"0.05", u"伍分", u"0.05"},
    {u"0.5", u"伍角", u"0.50"},
    {u"0.55", u"伍角伍分", u"0.55"},
    {u"1", u"壹元整", u"1.00"},
    {u"10", u"壹拾元整", u"10.00"},
    {u"15", u"壹拾伍元整", u"15.00"},
    {u"110", u"壹佰壹拾元整", u"110.00"},
    {u"1010", u"壹仟零壹拾元整", u"1010.00"},
    {u"1001", u"壹仟零壹元整", u"1001.00"},
    {u"100000", u"壹拾万元整", u"100000.00"},
    {u"100100", u"壹拾万零壹佰元整", u"100100.00"},
    {u"1001000", u"壹佰万壹仟元整", u"1001000.00"},
    {u"10000010", u"壹仟万零壹拾元整", u"10000010.00"},
    {u"100001000", u"壹亿零壹仟元整", u"100001000.00"},
    {u"100010000", u"壹亿零壹万元整", u"100010000.00"},
    {u"1010000000", u"壹拾亿壹仟万元整", u"1010000000.00"},
    {u"1000000001", u"壹拾亿零壹元整", u"1000000001.00"},
    {u"1000000000000", u"壹万亿元整", u"1000000000000.00"},
    {u"1000100000000", u"壹万零壹亿元整", u"1000100000000.00"},
    {u"9999999999999.99", u"玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分",
     u"9999999999999.99"},
    {u"1680.30", u"壹仟陆佰捌拾元零叁角", u"1680.30"},
    {u"1600.32", u"壹仟陆佰元零叁角贰分", u"1600.32"},
    {u"1681.20", u"壹仟陆佰捌拾壹元贰角", u"1681.20"},
    {u"1680.02", u"壹仟陆佰捌拾元零贰分", u"1680.02"},
    {u"  ￥１，２３４．５６ ", u"壹仟贰佰叁拾肆元伍角陆分", u"1234.56"},
    {u"007", u"柒元整", u"7.00"},
};

std::u16string Words(std::u16string_view figures) {
    return AmountInWords(figures);
}

// Reading back starts from pair.words and not from the writer's output, so a fault in one
// direction can't hide a fault in the other.
TEST(CapitalAmount, RegulationExamplesBothWays) {
    for (const Pair& pair : kRegulation) {
        EXPECT_EQ(Words(pair.figures), pair.words) << EncodeUtf8(pair.figures);
        EXPECT_EQ(AmountInFigures(pair.words), pair.canonical) << EncodeUtf8(pair.words);
    }
}

// The way back is compared with canonical, since details of the input such as the leading zeros of
// 007 do not survive: it returns as 7.00.
TEST(CapitalAmount, EdgeCasesBothWays) {
    for (const Pair& pair : kEdges) {
        EXPECT_EQ(Words(pair.figures), pair.words) << EncodeUtf8(pair.figures);
        EXPECT_EQ(AmountInFigures(pair.words), pair.canonical) << EncodeUtf8(pair.words);
    }
}

// The optional forms: the other 零 choice of rule (三), 整 or 正 after 元 or
// 角, 圆, 人民币.
TEST(CapitalAmount, ReadsEveryFormTheRulesAllow) {
    // These forms are accepted but not all are written. For 107000.53 the writer puts 零 after 元
    // (壹拾万柒仟元零伍角叁分), yet the reader must also take 零 after 万 instead, or no 零 at all.
    const std::pair<std::u16string_view, std::u16string_view> forms[] = {
        {u"壹仟陆佰捌拾元叁角贰分", u"1680.32"},
        {u"壹拾万零柒仟元伍角叁分", u"107000.53"},
        {u"壹拾万柒仟元伍角叁分", u"107000.53"},
        {u"壹仟肆佰零玖元伍角整", u"1409.50"},
        {u"壹仟肆佰零玖元伍角正", u"1409.50"},
        {u"壹佰圆正", u"100.00"},
        {u"人民币壹万陆仟肆佰零玖元零贰分", u"16409.02"},
        {u"壹佰万零壹仟元整", u"1001000.00"},
    };
    // Only reading is checked here, because writing the figures again would give the single form
    // that the tables above pin.
    for (const auto& [words, figures] : forms)
        EXPECT_EQ(AmountInFigures(words), figures) << EncodeUtf8(words);
}

// Every amount up to 20,000.00 and a spread of large ones go to words and
// back to the same number.
TEST(CapitalAmount, WordsReadBackToTheSameAmount) {
    // The step of 7 has no factor in common with 100, so any hundred steps in a row meet every
    // combination of 角 and 分 while the yuan part moves on.
    for (uint64_t fen = 0; fen <= 2'000'000; fen += 7) {
        const std::u16string words = FenInWords(fen);
        const std::string back = EncodeUtf8(AmountInFigures(words));
        // The expected text is built from the integer alone: 140950 gives 1409, then 5, then 0, so
        // "1409.50". ASSERT ends the test at the first wrong amount instead of reporting
        // thousands.
        ASSERT_EQ(back, std::to_string(fen / 100) + "." + std::to_string(fen / 10 % 10) +
                            std::to_string(fen % 10))
            << EncodeUtf8(words);
    }
    // The values run 1, 10, 73, 514, 3601 and so on, which reaches every magnitude with mixed
    // digits in few steps. The limit of about 10^15 fen times 7 stays far below 2^64, so the
    // product can't wrap round and keep the loop going.
    for (uint64_t fen = 1; fen <= kLargestAmountInFen; fen = fen * 7 + 3) {
        const std::u16string words = FenInWords(fen);
        const std::string back = EncodeUtf8(AmountInFigures(words));
        ASSERT_EQ(back, std::to_string(fen / 100) + "." + std::to_string(fen / 10 % 10) +
                            std::to_string(fen % 10))
            << EncodeUtf8(words);
    }
}

// Both directions share one signature, so a plain function pointer serves both error tables. Only
// ConversionError is caught; an exception of another type leaves the helper and fails the test.
std::string ErrorOf(std::u16string (*function)(std::u16string_view), std::u16string_view text) {
    try {
        function(text);
    } catch (const ConversionError& error) {
        // The return type is std::string, so the text is copied before the exception object is
        // destroyed at the end of the handler.
        return error.what();
    }
    // No row expects this text, so input that is wrongly accepted shows up as a mismatch.
    return "no error";
}

TEST(CapitalAmount, BadFiguresSayWhy) {
    // Messages are compared whole, quoted input included; empty text has a message of its own with
    // nothing to quote. Separators are all or nothing: 12,34 has a short last group, and 1234,567
    // leaves a first group of four. 10000000000000 is just one fen above the largest amount.
    const std::pair<std::u16string_view, const char*> cases[] = {
        {u"12a4", "'12a4' is not an amount: 'a' is not a digit"},
        {u"1.234", "'1.234' is not an amount: at most two decimals (角 and 分)"},
        {u"-5", "'-5' is not an amount: a negative amount has no capital form"},
        {u"10000000000000",
         "'10000000000000' is not an amount: beyond the largest amount, 9 999 999 999 999.99"},
        {u"12,34",
         "'12,34' is not an amount: thousands separators stand between groups of "
         "three digits"},
        {u"1234,567",
         "'1234,567' is not an amount: thousands separators stand between groups "
         "of three digits"},
        {u"5.", "'5.' is not an amount: no digits after the decimal point"},
        {u"", "no amount: the text is empty"},
        {u"¥", "'¥' is not an amount: no digits"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(ErrorOf(AmountInWords, text), message);
}

TEST(CapitalAmount, BadWordsSayWhy) {
    // The 零 rules are checked in both directions: 壹仟玖 skips the hundreds and tens without saying
    // so, while 壹仟零贰佰 has 零 although hundreds follow thousands directly. 壹拾万亿 is well formed but
    // means 10^13, so it must fail on size and not on grammar.
    const std::pair<std::u16string_view, const char*> cases[] = {
        {u"壹仟玖元整", "'壹仟玖元整' is not an amount: a 零 is missing where digits are zero"},
        {u"壹仟零贰佰元整", "'壹仟零贰佰元整' is not an amount: 零 where no digit is zero"},
        {u"壹佰元", "'壹佰元' is not an amount: 整 is missing after 元"},
        {u"壹佰元贰分", "'壹佰元贰分' is not an amount: a 零 is missing after 元 (角 is zero)"},
        {u"壹佰元伍分整", "'壹佰元伍分整' is not an amount: no 整 after 分"},
        {u"壹佰壹仟元整", "'壹佰壹仟元整' is not an amount: the units are out of order"},
        {u"壹贰元整", "'壹贰元整' is not an amount: two digits in a row: a unit is missing"},
        {u"壹佰元A", "'壹佰元A' is not an amount: 'A' is not a capital numeral"},
        {u"一百元整", "'一百元整' is not an amount: '一' is not a capital numeral"},
        {u"壹拾万亿亿元整", "'壹拾万亿亿元整' is not an amount: 亿 twice"},
        {u"壹拾万亿元整",
         "'壹拾万亿元整' is not an amount: beyond the largest amount, "
         "9 999 999 999 999.99"},
        {u"拾元整", "'拾元整' is not an amount: '拾' needs a digit before it (壹拾)"},
    };
    for (const auto& [text, message] : cases) EXPECT_EQ(ErrorOf(AmountInFigures, text), message);
}

TEST(CapitalAmount, LinesConvertOneByOne) {
    // The first piece ends inside a line, so the transform must hold "32" until "5.04\n" completes
    // it as 325.04. Converting each piece by itself would give two wrong amounts. Line endings are
    // kept as they came, and the blank line passes through, although AmountInWords rejects empty
    // text.
    AmountLinesTransform transform(AmountInWords);
    std::u16string out;
    transform.feed(u"1,409.50\r\n\n32", out);
    transform.feed(u"5.04\n", out);
    transform.finish(out);
    EXPECT_EQ(out, u"壹仟肆佰零玖元伍角\r\n\n叁佰贰拾伍元零肆分\n");
}

}  // namespace
}  // namespace marvessa
