// Undoing one chain: exactly, or not at all.
#include "repair/ChainRepairer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace marvessa {
namespace {

std::optional<std::u16string> Undo(std::string_view chain, std::u16string_view text) {
    ChainRepairer repairer(*ParseRepairChain(chain));
    std::u16string out;
    if (!repairer.feed(text, out) || !repairer.finish(out)) return std::nullopt;
    return out;
}

TEST(ChainRepairer, UndoesTheChain) {
    EXPECT_EQ(Undo("utf8-as-gbk", u"璁㈤槄"), u"订阅");
    EXPECT_EQ(Undo("utf8-as-cp1252+utf8-as-cp1252", u"Ã¨Â®Â¢Ã©Ëœâ€¦"), u"订阅");
    EXPECT_EQ(Undo("none", u"璁㈤槄"), u"璁㈤槄");
    EXPECT_EQ(Undo("utf8-as-gbk", u""), u"");
}

TEST(ChainRepairer, FailsWhenTheTextCannotHaveComeFromTheChain) {
    struct Row {
        const char* chain;
        std::u16string text;
        const char* why;
    };
    const Row rows[] = {
        {"gbk-as-latin1", u"中", "Latin-1 has no 中"},
        {"utf8-as-gbk", u"中文", "GBK's bytes of 中文 are not UTF-8"},
        {"gbk-as-latin1", u"¶", "0xB6 alone is half a GBK character"},
        // ICU writes nothing for a default-ignorable character GBK lacks;
        // reading the bytes back shows it gone.
        {"utf8-as-gbk", u"璁\u200B㈤槄", "U+200B would be dropped"},
        {"utf8-as-gbk", u"璁㈤\uFFFD", "U+FFFD marks bytes already lost"},
        {"utf8-as-gb18030", u"\uFFFD", "U+FFFD has bytes in GB18030, but not the lost ones"},
        {"utf8-as-utf16le", std::u16string(1, char16_t{0xD800}), "a lone surrogate has no bytes"},
    };
    for (const Row& row : rows) EXPECT_EQ(Undo(row.chain, row.text), std::nullopt) << row.why;
}

TEST(ChainRepairer, StaysFailedAndHoldsAnUnfinishedCharacter) {
    ChainRepairer repairer(*ParseRepairChain("utf8-as-gbk"));
    std::u16string out;
    // 订 is three bytes: 璁 is two of them, the third comes with ㈤.
    EXPECT_TRUE(repairer.feed(u"璁", out));
    EXPECT_EQ(out, u"");
    EXPECT_TRUE(repairer.feed(u"㈤", out));
    EXPECT_EQ(out, u"订");
    EXPECT_FALSE(repairer.feed(u"中", out));
    EXPECT_FALSE(repairer.feed(u"槄", out));
    EXPECT_FALSE(repairer.finish(out));
}

// Windows' code page 932 keeps 0x1A, 0x1C and 0x7F in place; IBM's rotates them.
TEST(ChainRepairer, KeepsShiftJisControlCodesInPlace) {
    EXPECT_EQ(Undo("sjis-as-latin1",
                   u"\x1A\x1C\x7F"
                   u"A"),
              u"\x1A\x1C\x7F"
              u"A");
    EXPECT_EQ(Undo("latin1-as-sjis",
                   u"\x1A\x1C\x7F"
                   u"A"),
              u"\x1A\x1C\x7F"
              u"A");
}

// ICU reads HKSCS's 88 62 (Ê with a macron) as the private-use U+F325
// (uconv -f ibm-1375_P100-2008 gives 929D F325 for E4 B8 88 62, the UTF-8 of
// 丈b); text garbled that way must read back as it was to be undone.
TEST(ChainRepairer, UndoesHkscsLettersWithAMarkThatIcuReadAsPrivateUse) {
    EXPECT_EQ(Undo("utf8-as-big5hkscs", u"\u929D\uF325"), u"丈b");
}

}  // namespace
}  // namespace marvessa
