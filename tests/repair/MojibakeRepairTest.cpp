// The repair of whole texts: garbled texts made by other programs' decoders
// come back as they were written, clean texts stay as they are, and a text
// whose bytes a decoder already lost is not guessed at.
#include "common/Errors.h"
#include "common/Utf8.h"
#include "repair/MojibakeRepair.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace marvessa {
namespace {

struct Garbled {
    std::u16string original;
    std::u16string garbled;
    std::string chain;
};

// Each garbled text was made by Python's codecs, not by this repair, e.g.
//   python3 -c "print('订阅'.encode('utf-8').decode('gbk'))"
// (cp1252 for Windows-1252, cp950 for Big5; two garblings run one after the
// other); control codes are escaped here.
const Garbled kGarbled[] = {
    // The examples of the request: UTF-8 read as GBK, GBK as Windows-1252,
    // UTF-8 as Windows-1252 (˜ and … are Windows-1252's, so not Latin-1),
    // Big5 as GBK, GBK as Big5.
    {u"订阅", u"璁㈤槄", "utf8-as-gbk"},
    {u"订阅数据", u"¶©ÔÄÊý¾Ý", "gbk-as-cp1252"},
    {u"订阅", u"è®¢é˜…", "utf8-as-cp1252"},
    {u"訂閱數據", u"璹綷计沮", "big5-as-gbk"},
    {u"订阅数据", u"隆堐杅擂", "gbk-as-big5"},
    {u"乱码恢复", u"觴鎢閥葩", "gbk-as-big5"},
    // GBK read as Big5 with the ETEN rows (Python's cp950) and with HKSCS
    // (Python's big5hkscs, as web browsers read Big5): kana, numbers and
    // radicals where Windows' Big5 has user-defined characters.
    {u"签名请求失败，请稍后再试。", u"ワ靡③⑴囮啖ㄛ③尕綴婬彸﹝", "gbk-as-big5eten"},
    {u"签名请求失败，请稍后再试。", u"キ靡ワА囮啖ㄛワ尕綴婬彸﹝", "gbk-as-big5hkscs"},
    {u"如果没有指定输入文件，则读取标准输入。", u"⺼彆羶衄硌隅怀⻌恅璃ㄛ寀黍龰梓袧怀⻌﹝",
     "gbk-as-big5hkscs"},
    // Only words tell these from the likelier character the other reading of
    // Big5 gives in the same place: ワ undone the HKSCS way is 请 (请名, 标请).
    {u"生成一份明文签名", u"汜傖珨爺隴恅ワ靡", "gbk-as-big5eten"},
    {u"设置标签", u"扢离梓ワ", "gbk-as-big5eten"},
    {u"嵌套函数声明过但从未定义", u"И杶滲杅汒隴徹筍植帤隅砱", "gbk-as-big5eten"},
    {u"停用锥形模式匹配", u"礿蚚袪倛耀宒ぁ饜", "gbk-as-big5eten"},
    // Latin-1 keeps the C1 control codes UTF-8's bytes become.
    {u"今天天气很好，我们去公园散步吧。",
     u"ä»\u008Aå¤©å¤©æ°\u0094å¾\u0088å¥½ï¼\u008Cæ\u0088\u0091ä»¬å\u008E»å\u0085¬å\u009B\u00ADæ"
     u"\u0095£æ\u00AD¥å\u0090§ã\u0080\u0082",
     "utf8-as-latin1"},
    {u"今天天气很好，我们去公园散步吧。", u"½ñÌìÌìÆøºÜºÃ£¬ÎÒÃÇÈ¥¹«Ô°É¢²½°É¡£", "gbk-as-cp1252"},
    // UTF-16 read as a byte charset, and the reverse.
    {u"今天天气很好，我们去公园散步吧。",
     u"ÊN)Y)Y\u0014l\u0088_}Y\u000Cÿ\u0011bìN»SlQíVceek'T\u0002"
     u"0",
     "utf16le-as-latin1"},
    {u"无法打开文件", std::u16string(u"鄀誰Sb\0_噀鯪", 8), "utf16le-as-gbk"},
    {u"请输入您的用户名和密码", u"嬿彄Qe`╲剈(b7T\rT孾苮\u0001", "utf16be-as-gbk"},
    // Garbled twice: the names say what happened first.
    {u"订阅", u"Ã¨Â®Â¢Ã©Ëœâ€¦", "utf8-as-cp1252+utf8-as-cp1252"},
    {u"订阅数据", u"鐠併垽妲勯弫鐗堝祦", "utf8-as-gbk+utf8-as-gbk"},
    {u"订阅数据", u"露漏脭脛脢媒戮脻", "gbk-as-cp1252+utf8-as-gbk"},
};

class RepairOfGarbled : public ::testing::TestWithParam<Garbled> {};

TEST_P(RepairOfGarbled, GivesBackTheOriginalFirst) {
    const Garbled& row = GetParam();
    const RepairResult result = FindRepairs(row.garbled);
    EXPECT_EQ(result.outcome, RepairOutcome::Repaired);
    ASSERT_FALSE(result.candidates.empty());
    EXPECT_EQ(EncodeUtf8(result.candidates.front().text), EncodeUtf8(row.original));
    EXPECT_EQ(RepairChainId(result.candidates.front().chain), row.chain);
    EXPECT_EQ(RepairMojibake(row.garbled), row.original);
    // The text as it is is still offered, below.
    EXPECT_TRUE(std::any_of(result.candidates.begin() + 1, result.candidates.end(),
                            [&](const RepairCandidate& c) {
                                return c.chain.garblings.empty() && c.text == row.garbled;
                            }));
}

TEST_P(RepairOfGarbled, RanksByScoreAndOffersEachTextOnce) {
    const RepairResult result = FindRepairs(GetParam().garbled);
    for (size_t i = 1; i < result.candidates.size(); ++i) {
        EXPECT_LE(result.candidates[i - 1].cost, result.candidates[i].cost);
        EXPECT_GE(result.candidates[i - 1].score, result.candidates[i].score);
        EXPECT_GT(result.candidates[i].score, 0);
        EXPECT_LE(result.candidates[i].score, 100);
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(result.candidates[j].text, result.candidates[i].text);
    }
}

std::string GarbledName(const ::testing::TestParamInfo<Garbled>& info) {
    std::string name = info.param.chain + "_" + std::to_string(info.index);
    for (char& c : name)
        if (c == '-' || c == '+') c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(IssueExamplesAndMore, RepairOfGarbled, ::testing::ValuesIn(kGarbled),
                         GarbledName);

TEST(RepairOfClean, LeavesGoodTextAsItIs) {
    const std::u16string clean[] = {
        u"",
        u"a",
        u"中",
        u"数据",
        u"订阅数据",
        u"Hello, world!",
        u"Marvessa 是一个离线的文本工具箱。",
        u"中文English混合123，还有 C++ 代码: int main() { return 0; }",
        u"繁體中文測試，這是一段正常的文字。",
        u"café résumé naïve Größe Zürich",
        u"¿Qué pasó? Ça va très bien.",
        u"Привет, мир! Ελληνικά",
        u"日本語のテキストです",
        u"€ 100, ±5°C, ©2024, ½",
        u"(￣▽￣\")  ……  ——",
        u"├────┼────┤\r\n│ 名称 │ 数值 │",
        u"霍霍",
        u"数据 😀 表情",
        u"锟斤拷",  // UTF-8's U+FFFD read as GBK: the bytes were lost before
    };
    for (const std::u16string& text : clean) {
        SCOPED_TRACE(EncodeUtf8(text));
        const RepairResult result = FindRepairs(text);
        EXPECT_EQ(result.outcome, RepairOutcome::Unchanged);
        ASSERT_FALSE(result.candidates.empty());
        EXPECT_TRUE(result.candidates.front().chain.garblings.empty());
        EXPECT_EQ(EncodeUtf8(result.candidates.front().text), EncodeUtf8(text));
        EXPECT_EQ(RepairMojibake(text), text);
    }
}

// GBK read as UTF-8 by a decoder that writes U+FFFD for what it cannot read:
//   python3 -c "print('订阅数据'.encode('gbk').decode('utf-8', 'replace'))"
// The bytes are gone; nothing may pretend to bring them back.
TEST(RepairOfLossy, ReportsTheTextUnrecoverable) {
    for (const std::u16string& text :
         {std::u16string(8, u'\uFFFD'), std::u16string(u"订阅\uFFFD")}) {
        const RepairResult result = FindRepairs(text);
        EXPECT_EQ(result.outcome, RepairOutcome::Unrecoverable);
        ASSERT_EQ(result.candidates.size(), 1u);
        EXPECT_EQ(result.candidates.front().text, text);
        EXPECT_THAT([&] { RepairMojibake(text); },
                    ::testing::ThrowsMessage<OperationError>(::testing::StrEq(
                        "文本中有替换字符 U+FFFD：原来的字节已经丢失，无法恢复.")));
    }
}

// The beginning of a longer text may end inside a garbled character; the
// candidates of the whole then still win.
TEST(RepairOfBeginning, ToleratesACharacterCutAtTheEnd) {
    // "订阅数" in UTF-8 read as GBK, cut inside the last character.
    const std::u16string cut = u"璁㈤槄鏁";
    EXPECT_EQ(FindRepairs(cut).outcome, RepairOutcome::Unchanged);
    const RepairResult result = FindRepairs(cut, TextExtent::Beginning);
    EXPECT_EQ(RepairChainId(result.candidates.front().chain), "utf8-as-gbk");
    EXPECT_EQ(result.candidates.front().text, u"订阅");
}

}  // namespace
}  // namespace marvessa
