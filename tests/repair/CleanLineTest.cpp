#include "repair/CleanLine.h"
#include "repair/MojibakeRepair.h"
#include "repair/MojibakeRepairTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace marvessa {
namespace {

const std::u16string kCleanLines[] = {
    u"",
    u"Hello world, plain ASCII line 12345.",
    u"今天天气很好，我们去公园散步吧。",
    u"他说：“明天见！”然后就走了。",
    u"这是一个测试文件，包含中文和English混合的内容。",
    u"市场经济的发展需要法律制度的保障（２０２４年）",
};

TEST(ReadsAsCleanLine, TakesPlainTextInCommonCharacters) {
    for (const std::u16string& line : kCleanLines) EXPECT_TRUE(ReadsAsCleanLine(line));
}

// Garbled lines from Python's codecs, s.encode(written).decode(read, "replace").
TEST(ReadsAsCleanLine, LeavesGarbledTextToTheSearch) {
    const std::u16string garbled[] = {
        u"caf茅 au lait",      // "café au lait", UTF-8 read as GBK: a common character
        u"螘位位维未伪",        // "Ελλάδα", UTF-8 read as GBK: common characters, no words
        u"扂蠅踏毞",            // "我们今天", GBK read as Big5
        u"硂琌いゅ",            // "這是中文", Big5 read as GBK
        u"涓\uFFFD鏂囩殑娴嬭瘯",  // "中文的测试", UTF-8 read as GBK
        u"ÖÐÎÄ",               // "中文", GBK read as Latin-1
        u"荳ｭ譁\uFFFD",         // "中文", UTF-8 read as Shift_JIS
        u"lQ鞻",               // "公园", UTF-16LE read as GBK
    };
    for (const std::u16string& line : garbled) EXPECT_FALSE(ReadsAsCleanLine(line));
}

// What passes straight through is what the full search leaves as it is.
TEST(ReadsAsCleanLine, AgreesWithTheSearchOnCleanLines) {
    for (const std::u16string& line : kCleanLines) EXPECT_EQ(RepairMojibake(line), line);
    std::u16string text, out;
    for (const std::u16string& line : kCleanLines) text += line + u"\n";
    const auto transform = MakeMojibakeRepairTransform({.mode = RepairMode::EachLine});
    transform->feed(text, out);
    transform->finish(out);
    EXPECT_EQ(out, text);
}

}  // namespace
}  // namespace marvessa
