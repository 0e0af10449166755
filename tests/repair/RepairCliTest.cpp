// marvessa-cli fix-mojibake: the best reading, a fixed chain, lines, the list,
// and its usage errors.
#include "tests/cli/CliRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvessa::cli {
namespace {

// Text comes from --text or, without it, from the input; rows with -n expect no line break added
// after the result, the others one.
TEST(RepairCli, RepairsTheRequestsExamples) {
    struct Row {
        std::vector<std::string> args;
        std::string input;
        std::string out;
    };
    // gbk-as-latin1 could as well be gbk-as-cp1252 here: the GBK bytes of 订阅数据 lie between A9 and
    // FD, where both charsets read alike. With --lines, the CR LF after the second line is kept.
    const Row rows[] = {
        {{"fix-mojibake", "--text", "璁㈤槄"}, "", "订阅\n"},
        {{"fix-mojibake", "-n"}, "¶©ÔÄÊý¾Ý", "订阅数据"},
        {{"fix-mojibake", "--text=è®¢é˜…"}, "", "订阅\n"},
        {{"fix-mojibake", "--text", "璹綷计沮"}, "", "訂閱數據\n"},
        {{"fix-mojibake", "--text", "订阅数据"}, "", "订阅数据\n"},
        {{"fix-mojibake", "--chain", "utf8-as-gbk"}, "璁㈤槄", "订阅\n"},
        {{"fix-mojibake", "--chain=gbk-as-latin1+utf8-as-gbk", "-n"},
         "露漏脭脛脢媒戮脻",
         "订阅数据"},
        {{"fix-mojibake", "--lines", "-n"}, "璁㈤槄\n订阅\r\n璹綷计沮", "订阅\n订阅\r\n訂閱數據"},
    };
    for (const auto& [args, input, out] : rows) {
        SCOPED_TRACE(args.back());
        const CliRun run = RunCliWith(args, input);
        EXPECT_EQ(run.status, kExitOk);
        EXPECT_EQ(run.out, out);
        EXPECT_EQ(run.err, "");
    }
}

TEST(RepairCli, ListsCandidatesWithScoreChainAndText) {
    const CliRun run = RunCliWith({"fix-mojibake", "--list", "--text", "璁㈤槄"});
    EXPECT_EQ(run.status, kExitOk);
    // MatchesRegex must match the whole output, so the tail takes in the lines after the best
    // candidate, which has to come first.
    EXPECT_THAT(run.out, ::testing::MatchesRegex("[0-9]+\\.[0-9]\tutf8-as-gbk\t订阅\n(.|\n)*"));
    EXPECT_THAT(run.out, ::testing::HasSubstr("\tnone\t璁㈤槄\n"));
    // Together these two ask for exactly one line break at the end.
    EXPECT_THAT(run.out, ::testing::EndsWith("\n"));
    EXPECT_THAT(run.out, ::testing::Not(::testing::EndsWith("\n\n")));
}

TEST(RepairCli, ReportsALossyTextAsUnrecoverable) {
    // GBK read as UTF-8 with U+FFFD for what could not be read.
    const CliRun run = RunCliWith({"fix-mojibake"}, "\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_EQ(run.status, kExitTransformError);
    // Nothing may reach the output, where it could pass for a repaired text.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "marvessa-cli: 文本中有替换字符 U+FFFD：原来的字节已经丢失，无法恢复.\n");
}

}  // namespace
}  // namespace marvessa::cli
