// The window reads the candidates of a garbled text from the list that
// fix-mojibake prints: reading the list back gives what the search found.
#include "operations/Operations.h"
#include "operations/RepairListing.h"
#include "repair/MojibakeRepair.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace marvessa {
namespace {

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
    const std::vector<ListedRepair> listed = ReadRepairListing(ListingOf(text));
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

TEST(RepairListing, ALineWithoutItsFieldsIsAFaultOfTheProgram) {
    EXPECT_THROW(ReadRepairListing(u"1.0\tnone"), std::logic_error);
    EXPECT_THROW(ReadRepairListing(u"1.0\tno-such-chain\ttext"), std::logic_error);
}

}  // namespace
}  // namespace marvessa
