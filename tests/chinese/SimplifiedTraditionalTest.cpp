#include "chinese/SimplifiedTraditional.h"
#include "common/Utf8.h"

#include <gtest/gtest.h>

#include <span>

namespace marvessa {
namespace {

struct Case {
    std::u16string input;
    std::u16string expected;
};

void ExpectConversions(std::span<const Case> cases,
                       std::u16string (*convert)(std::u16string_view)) {
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(EncodeUtf8(input));
        EXPECT_EQ(convert(input), expected);
    }
}

// Passes through both directions unchanged: no unit of it stands in a table.
const std::u16string kUntouched = u"abc 123,.;\r\n\t中，。！〇\U00020000\U0002A6D6";

TEST(ToTraditional, ConvertsByTheLowestRow) {
    const Case cases[] = {
        {u"", u""},
        {u"中国", u"中國"},
        {u"冲", u"沖"},  // rows 188 and 189: the first wins
        {u"叠", u"疊"},
        {u"迭", u"叠"},  // written once, not converted again
        {u"么", u"麽"},
        {u"锕皑爱发国台", u"錒皚愛發國臺"},
        {u"翱并卜干后云于凋齄", u"翺並蔔幹後雲於雕齇"},
        {u"爱\r\n国", u"愛\r\n國"},
        {kUntouched, kUntouched},
    };
    ExpectConversions(cases, ToTraditional);
}

TEST(ToSimplified, ConvertsByTheLowestRow) {
    const Case cases[] = {
        {u"", u""},
        {u"中國", u"中国"},
        {u"衝", u"冲"},
        {u"沖", u"冲"},
        {u"墊滾絳僥濫壟寧謔", u"垫滚绛侥滥垄宁谑"},  // the first of each pair of rows
        {u"叠", u"迭"},
        {u"麽", u"么"},
        {u"麼", u"麽"},
        {u"愛\r\n國", u"爱\r\n国"},
        {kUntouched, kUntouched},
    };
    ExpectConversions(cases, ToSimplified);
}

// The plain algorithm: a scan for the lowest row, over the committed tables
// (checked by themselves in ChineseDataTest), as the reference for every unit.
char16_t ByLowestRow(char16_t unit, std::u16string_view source, std::u16string_view target) {
    const size_t row = source.find(unit);
    return row == std::u16string_view::npos ? unit : target[row];
}

// Every BMP unit at once, lone surrogates and U+0000 included. Each distinct
// character of the source table changes (no row pairs a character with
// itself): 2,358 in SimplifiedTable, 2,351 in TraditionalTable; nothing else does.
TEST(SimplifiedTraditional, ConvertsEveryUnitByItsLowestRowAndNothingElse) {
    std::u16string all;
    for (char32_t unit = 0; unit < 0x10000; ++unit) all += static_cast<char16_t>(unit);
    struct Direction {
        std::u16string converted;
        std::u16string_view source, target;
        size_t changedUnits;
    };
    const Direction directions[] = {
        {ToTraditional(all), SimplifiedTable, TraditionalTable, 2358},
        {ToSimplified(all), TraditionalTable, SimplifiedTable, 2351},
    };
    for (const auto& [converted, source, target, changedUnits] : directions) {
        ASSERT_EQ(converted.size(), all.size());
        size_t changed = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            ASSERT_EQ(converted[i], ByLowestRow(all[i], source, target)) << "unit " << i;
            if (converted[i] != all[i]) {
                ++changed;
                EXPECT_TRUE(all[i] >= 0x4E00 && all[i] <= 0x9FFF) << "unit " << i;
            }
        }
        EXPECT_EQ(changed, changedUnits);
    }
}

}  // namespace
}  // namespace marvessa
