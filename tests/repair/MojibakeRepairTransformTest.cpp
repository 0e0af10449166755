// The repair of a text given in pieces: long texts, lines, fixed chains and
// the candidate list.
#include "common/Errors.h"
#include "common/Utf8.h"
#include "repair/MojibakeRepairTransform.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace marvessa {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

std::u16string Repair(const MojibakeRepairMode& mode, std::u16string_view text) {
    const auto transform = MakeMojibakeRepairTransform(mode);
    return TransformWhole(*transform, text);
}

MojibakeRepairMode Chain(std::string_view id) {
    return {.mode = RepairMode::UndoChain, .chain = *ParseRepairChain(id)};
}

// "今天天气很好，我们去公园散步吧。" and a line break in UTF-8 read as Latin-1
// (python3 -c "print('今天天气很好，我们去公园散步吧。\n'.encode().decode('latin-1'))").
const std::u16string kLine = u"今天天气很好，我们去公园散步吧。\n";
const std::u16string kGarbledLine =
    u"ä»\u008Aå¤©å¤©æ°\u0094å¾\u0088å¥½ï¼\u008Cæ\u0088\u0091ä»¬å\u008E»å\u0085¬å\u009B\u00ADæ"
    u"\u0095£æ\u00AD¥å\u0090§ã\u0080\u0082\n";

std::u16string Repeated(const std::u16string& line, size_t times) {
    std::u16string text;
    for (size_t i = 0; i < times; ++i) text += line;
    return text;
}

// 4,000 lines are 192,000 bytes of UTF-8: the first 64 KiB choose the chain,
// the rest streams through it.
TEST(MojibakeRepairTransform, ChoosesOnTheFirst64KiBAndStreamsTheRest) {
    const std::u16string garbled = Repeated(kGarbledLine, 4000);
    const std::u16string original = Repeated(kLine, 4000);
    EXPECT_EQ(Repair({}, garbled), original);

    // Nothing comes out while the chain is still open; once 64 KiB are in
    // (about 40,000 units here, most of them two bytes), the rest streams.
    const auto transform = MakeMojibakeRepairTransform({});
    std::u16string out;
    size_t fed = 0;
    for (; fed < 30'000; fed += 4093)
        transform->feed(std::u16string_view(garbled).substr(fed, 4093), out);
    EXPECT_EQ(out, u"");
    for (; fed < garbled.size(); fed += 4093)
        transform->feed(std::u16string_view(garbled).substr(fed, 4093), out);
    EXPECT_EQ(out, original);
    transform->finish(out);
    EXPECT_EQ(out, original);
}

TEST(MojibakeRepairTransform, FailsWhenTheRestDoesNotFitTheChosenChain) {
    const std::u16string text = Repeated(kGarbledLine, 2000) + u"中";
    EXPECT_THAT([&] { Repair({}, text); },
                ThrowsMessage<OperationError>(StrEq(
                    "开头是“UTF-8 按 Latin-1 读取”造成的乱码，后面却有字符无法照此无损还原.")));
    // Within the first 64 KiB, the whole text decides, and stays as it is.
    const std::u16string shortText = Repeated(kGarbledLine, 20) + u"中";
    EXPECT_EQ(Repair({}, shortText), shortText);
}

// A beginning that shows neither reading of 0x80..0x9F cannot tell Latin-1
// from Windows-1252; the rest may show either. 匑 is 85 40 in GBK, which
// Windows-1252 reads as "…@" and Latin-1 as U+0085 "@":
//   python3 -c "print(repr(bytes([0x85, 0x40]).decode('cp1252')))"
TEST(MojibakeRepairTransform, ReadsLatin1AndWindows1252AlikePastTheBeginning) {
    // 订阅数据 in GBK read as either.
    const std::u16string beginning = Repeated(u"¶©ÔÄÊý¾Ý\n", 7000);
    const std::u16string original = Repeated(u"订阅数据\n", 7000) + u"匑匑";
    EXPECT_EQ(Repair({}, beginning + u"…@\u0085@"), original);
    EXPECT_EQ(Repair({}, beginning + u"\u0085@…@"), original);
}

TEST(MojibakeRepairTransform, UndoesAFixedChainOrSaysTheTextIsNotFromIt) {
    EXPECT_EQ(Repair(Chain("utf8-as-gbk"), u"璁㈤槄"), u"订阅");
    EXPECT_EQ(Repair(Chain("utf8-as-latin1"), Repeated(kGarbledLine, 3000)), Repeated(kLine, 3000));
    EXPECT_THAT([&] { Repair(Chain("utf8-as-gbk"), u"中文"); },
                ThrowsMessage<OperationError>(
                    StrEq("这段文本不是“UTF-8 按 GBK 读取”造成的乱码：有字符无法无损还原.")));
}

TEST(MojibakeRepairTransform, RepairsEachLineOnItsOwn) {
    const MojibakeRepairMode lines{.mode = RepairMode::EachLine};
    EXPECT_EQ(Repair(lines, u"璁㈤槄\r\n¶©ÔÄÊý¾Ý\rclean 文本\n\n璹綷计沮"),
              u"订阅\r\n订阅数据\rclean 文本\n\n訂閱數據");
    // CR LF is one break, a lone CR another.
    EXPECT_THAT([&] { Repair(lines, u"璁㈤槄\r\nok\r\r\n\uFFFD\n"); },
                ThrowsMessage<OperationError>(
                    StrEq("第 4 行：文本中有替换字符 U+FFFD：原来的字节已经丢失，无法恢复.")));
}

TEST(MojibakeRepairTransform, FailsOnAnUnrecoverableText) {
    EXPECT_THAT([&] { Repair({}, u"\uFFFD\uFFFD"); },
                ThrowsMessage<OperationError>(
                    StrEq("文本中有替换字符 U+FFFD：原来的字节已经丢失，无法恢复.")));
}

// Lines of the list without their scores.
std::vector<std::string> ListedWithoutScores(std::u16string_view text) {
    const MojibakeRepairMode list{.mode = RepairMode::ListCandidates};
    std::vector<std::string> lines;
    std::istringstream listed(EncodeUtf8(Repair(list, text)));
    for (std::string line; std::getline(listed, line);) {
        EXPECT_THAT(line, ::testing::MatchesRegex("[0-9]+\\.[0-9]\t.*"));
        lines.push_back(line.substr(line.find('\t')));
    }
    return lines;
}

TEST(MojibakeRepairTransform, ListsEveryCandidateOneALine) {
    const std::vector<std::string> lines = ListedWithoutScores(u"璁㈤槄");
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\tutf8-as-gbk\t订阅");
    EXPECT_THAT(lines, ::testing::Contains("\tnone\t璁㈤槄"));
    // Tab, CR, LF and backslash are escaped, so each candidate is one line.
    EXPECT_EQ(ListedWithoutScores(u"a\tb\\c\r\n").front(), "\tnone\ta\\tb\\\\c\\r\\n");
}

TEST(MojibakeRepairTransform, ListsTheCandidatesOfAtMost64KiB) {
    const MojibakeRepairMode list{.mode = RepairMode::ListCandidates};
    EXPECT_NO_THROW(Repair(list, std::u16string(kInferenceBytes, u'a')));
    EXPECT_THAT([&] { Repair(list, std::u16string(kInferenceBytes + 1, u'a')); },
                ThrowsMessage<OperationError>(StrEq("文本超过 64 KiB，无法列出候选.")));
}

// The window lists the candidates of the part of a long text that decides its
// repair; that part ends wherever 64 KiB do, here inside a garbled character.
TEST(MojibakeRepairTransform, ListsTheCandidatesOfThePartThatDecides) {
    const std::u16string garbled = Repeated(kGarbledLine, 4000);
    const DecidingPart part = PartThatDecides(garbled);
    ASSERT_EQ(part.extent, TextExtent::Beginning);
    const std::vector<std::string> lines = ListedWithoutScores(part.text);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines[0].starts_with("\tutf8-as-latin1\t" +
                                     EncodeUtf8(u"今天天气很好，我们去公园散步吧。\\n")))
        << lines[0].substr(0, 80);

    const MojibakeRepairMode list{.mode = RepairMode::ListCandidates};
    EXPECT_THAT([&] { Repair(list, garbled.substr(0, part.text.size() + 1)); },
                ThrowsMessage<OperationError>(StrEq("文本超过 64 KiB，无法列出候选.")));
}

}  // namespace
}  // namespace marvessa
