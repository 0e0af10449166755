/*
 * Checks the text form of repair chains in both directions and the set of single garblings. A
 * chain is a list of (written, read as) steps whose id joins them with "+". The tables run chain
 * to id, chain to words and id back to chain, then ids that must not parse. The last test turns
 * each single garbling into a one-step chain and compares the ids.
 */
#include "repair/RepairChain.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace marvessa {
namespace {

TEST(RepairChain, NamesChainsOnTheCommandLineAndInWords) {
    struct Row {
        std::string id;
        RepairChain chain;
        std::u16string words;
    };
    const Row rows[] = {
        {"none", {}, u"原文"},
        {"utf8-as-gbk", {{{TextEncoding::Utf8, TextEncoding::Gbk}}}, u"UTF-8 按 GBK 读取"},
        {"big5-as-gb18030", {{{TextEncoding::WindowsBig5, TextEncoding::Gb18030}}}, u"Big5 按 GB18030 读取"},
        {"sjis-as-utf16be",
         {{{TextEncoding::ShiftJis, TextEncoding::Utf16Be}}},
         u"Shift_JIS 按 UTF-16BE 读取"},
        {"utf16le-as-latin1", {{{TextEncoding::Utf16Le, TextEncoding::Latin1}}}, u"UTF-16LE 按 Latin-1 读取"},
        {"gbk-as-cp1252+utf8-as-gbk",
         {{{TextEncoding::Gbk, TextEncoding::Windows1252}, {TextEncoding::Utf8, TextEncoding::Gbk}}},
         u"GBK 按 Windows-1252 读取，再 UTF-8 按 GBK 读取"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(RepairChainId(row.chain), row.id);
        EXPECT_EQ(RepairChainWords(row.chain), row.words);
        // An empty optional equals no chain, so a refused id fails here without being
        // dereferenced.
        EXPECT_EQ(ParseRepairChain(row.id), row.chain);
    }
}

TEST(RepairChain, RefusesNamesOfNoChain) {
    // Besides misspellings, this holds a chain of three steps, where two are accepted above, and
    // "none" joined to a step.
    for (const char* id : {"", "utf8", "utf8-as-", "-as-gbk", "utf8-as-utf8", "UTF8-as-gbk",
                           "utf-8-as-gbk", "utf8-as-gbk+", "+utf8-as-gbk", "utf8-to-gbk",
                           "utf8-as-gbk+gbk-as-big5+big5-as-utf8", "none+utf8-as-gbk"}) {
        EXPECT_FALSE(ParseRepairChain(id).has_value()) << id;
    }
}

// Every pair of charsets but the look-alikes, each once.
TEST(RepairChain, TriesEveryPairOfCharsetsThatDiffer) {
    std::set<std::string> ids;
    for (const Garbling garbling : SingleGarblings()) {
        EXPECT_NE(garbling.written, garbling.readAs);
        ids.insert(RepairChainId({{garbling}}));
    }
    // The set drops duplicates, so equal sizes mean no id came twice.
    EXPECT_EQ(ids.size(), SingleGarblings().size());
    // Every pair of the nine charsets, and UTF-8 and GBK read as the two
    // other readings of Big5.
    EXPECT_EQ(ids.size(), 9u * 8u - 4u + 4u);
    // 72 - 4 + 4 is 72 again, so the count alone can't tell whether both adjustments were made;
    // these named ids can.
    EXPECT_TRUE(ids.contains("utf8-as-gbk"));
    EXPECT_TRUE(ids.contains("gbk-as-big5eten"));
    EXPECT_TRUE(ids.contains("utf8-as-big5hkscs"));
    EXPECT_FALSE(ids.contains("big5eten-as-gbk"));
    EXPECT_FALSE(ids.contains("latin1-as-big5hkscs"));
    EXPECT_TRUE(ids.contains("utf16be-as-utf16le"));
    EXPECT_FALSE(ids.contains("gbk-as-gb18030"));
    EXPECT_FALSE(ids.contains("latin1-as-cp1252"));
}

}  // namespace
}  // namespace marvessa
