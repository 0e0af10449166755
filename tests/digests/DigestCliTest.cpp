/*
 * Runs the command line through RunCliWith and compares its output, covering the text commands and
 * the MD4, MD5 and SHA-1 digests. Input comes from --text or, without it, from the string given as
 * standard input.
 */
#include "tests/cli/CliRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace marvessa::cli {
namespace {

TEST(DigestCli, PrintsEachCommandsResult) {
    struct Row {
        std::vector<std::string> args;
        std::string out;
    };
    // With --16 the middle eight bytes of the digest remain: 3CD24FB0D6963F7D is what is left of
    // the MD5 of abc after dropping eight digits at either end. The fullwidth letter shows that
    // lower leaves it alone.
    const Row rows[] = {
        {{"reverse", "--text", "abc中文"}, "文中cba\n"},
        {{"lower", "--text", "Hello Ｗorld"}, "hello Ｗorld\n"},
        {{"upper", "--text", "Hello Ｗorld"}, "HELLO ＷORLD\n"},
        {{"md5", "--text", "abc"}, "900150983CD24FB0D6963F7D28E17F72\n"},
        {{"md5", "--lower", "--text", "abc"}, "900150983cd24fb0d6963f7d28e17f72\n"},
        {{"md5", "--16", "--text", "abc"}, "3CD24FB0D6963F7D\n"},
        {{"md5", "--16", "--lower", "--text", "abc"}, "3cd24fb0d6963f7d\n"},
        {{"md5", "--text", "中国"}, "EA03FCB8C47822BCE772CF6C07D0EBBB\n"},
        {{"md4", "--text", ""}, "31D6CFE0D16AE931B73C59D7E0C089C0\n"},
        {{"md4", "--lower", "--16", "--text", ""}, "d16ae931b73c59d7\n"},
        {{"sha1", "--text", "中国"}, "AFE49B0708A2735778D679F56A8F8CEF993D702D\n"},
        {{"sha1", "--lower", "--text", "abc"}, "a9993e364706816aba3e25717850c26c9cd0d89d\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(row.args));
        const CliRun run = RunCliWith(row.args);
        EXPECT_EQ(run.status, kExitOk);
        EXPECT_EQ(run.out, row.out);
        EXPECT_EQ(run.err, "");
    }
}

TEST(DigestCli, DigestsStandardInputAsItStands) {
    EXPECT_EQ(RunCliWith({"md5", "-n"}, "abc").out, "900150983CD24FB0D6963F7D28E17F72");
    // The newline in the input is digested too, so this differs from the SHA-1 of abc above; the
    // one in the output is added by the command unless -n is given.
    EXPECT_EQ(RunCliWith({"sha1"}, "abc\n").out, "03CFD743661F07975FA2F1220C5194CBAFF48451\n");
}

}  // namespace
}  // namespace marvessa::cli
