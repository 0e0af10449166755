// The list that fix-mojibake --list prints: reading it back gives what the
// search found.
#include "operations/Operations.h"
#include "repair/MojibakeRepair.h"
#include "repair/MojibakeRepairTransform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace marvessa {
namespace {

struct ListedRepair {
    std::u16string score;
    RepairChain chain;
    std::u16string text;
};

// Score, tab, chain, tab, text with "\\", tab, CR and LF escaped; one
// candidate a line.
std::vector<ListedRepair> ReadListing(std::u16string_view listing) {
    std::vector<ListedRepair> candidates;
    while (!listing.empty()) {
        const std::u16string_view line = listing.substr(0, listing.find(u'\n'));
        listing.remove_prefix(std::min(line.size() + 1, listing.size()));
        const size_t scoreEnd = line.find(u'\t');
        const size_t chainEnd = line.find(u'\t', scoreEnd + 1);
        if (chainEnd == std::u16string_view::npos) {
            ADD_FAILURE() << "a line lacks a field";
            break;
        }
        ListedRepair& candidate = candidates.emplace_back();
        candidate.score = line.substr(0, scoreEnd);
        const std::u16string_view id = line.substr(scoreEnd + 1, chainEnd - scoreEnd - 1);
        const std::optional<RepairChain> chain = ParseRepairChain(std::string(id.begin(), id.end()));
        EXPECT_TRUE(chain.has_value());
        if (chain) candidate.chain = *chain;
        for (size_t i = chainEnd + 1; i < line.size(); ++i) {
            if (line[i] != u'\\' || i + 1 == line.size()) {
                candidate.text += line[i];
                continue;
            }
            const char16_t escaped = line[++i];
            candidate.text += escaped == u't' ? u'\t' : escaped == u'r' ? u'\r' : escaped == u'n' ? u'\n' : escaped;
        }
    }
    return candidates;
}

std::u16string ListingOf(std::u16string_view text) {
    OperationOptions list;
    list.repair.mode = RepairMode::ListCandidates;
    return RunOperation(operations::kFixMojibake, text, list);
}

std::u16string OneDecimal(double score) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.1f", score);
    return std::u16string(digits, digits + std::char_traits<char>::length(digits));
}

class RepairListing : public ::testing::TestWithParam<std::u16string> {};

TEST_P(RepairListing, ReadsBackEveryCandidateOfTheSearch) {
    const std::u16string& text = GetParam();
    const RepairResult found = FindRepairs(text);
    const std::vector<ListedRepair> listed = ReadListing(ListingOf(text));
    ASSERT_EQ(listed.size(), found.candidates.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].chain, found.candidates[i].chain) << i;
        EXPECT_EQ(listed[i].text, found.candidates[i].text) << i;
        EXPECT_EQ(listed[i].score, OneDecimal(found.candidates[i].score)) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RepairListing,
    ::testing::Values(u"璁㈤槄",                      // UTF-8 read as GBK
                      u"a\tb\\c\r\nd\\n\\",           // every escaped character, a "\n" as text
                      u"",                            // the text as it is, empty
                      u"è®¢é\u0098\u0085\r\n\r\n"));  // UTF-8 read as Latin-1, empty lines

// The score the window shows beside each candidate is the listed one.
TEST(RepairListing, ScoreTextHasOneDecimal) {
    for (const double score : {-12.5, 0.0, 3.14159, 99.96, -0.04})
        EXPECT_EQ(RepairScoreText(score), OneDecimal(score)) << score;
}

}  // namespace
}  // namespace marvessa
