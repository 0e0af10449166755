#include "tests/cli/CliRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace marvessa::cli {
namespace {

TEST(Cli, AnswersVersionHelpAndList) {
    EXPECT_EQ(RunCliWith({"--version"}).out, "marvessa-cli 1.01.20190908\n");
    const CliRun help = RunCliWith({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_THAT(help.out, testing::HasSubstr("usage: marvessa-cli COMMAND"));
    EXPECT_EQ(RunCliWith({"list"}).status, kExitOk);
}

TEST(Cli, RejectsMissingAndUnknownCommandsWithUsage) {
    for (const auto& args : {std::vector<std::string>{}, std::vector<std::string>{"no-such"}}) {
        const CliRun run = RunCliWith(args);
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, testing::HasSubstr("usage:"));
    }
}

TEST(Cli, TakesTextFromTheOptionOrElseFromStandardInput) {
    EXPECT_EQ(RunCliWith({"reverse", "--text", "ab\xE4\xB8\xAD"}).out,
              "\xE4\xB8\xAD"
              "ba\n");
    EXPECT_EQ(RunCliWith({"reverse", "--text=ab", "-n"}).out, "ba");
    EXPECT_EQ(RunCliWith({"reverse", "-n"}, "line1\r\nline2\n").out, "\n2enil\n\r1enil");
    EXPECT_EQ(RunCliWith({"upper", "-n"}, "").out, "");
    // Standard input is read in blocks; a text over several of them comes through whole.
    std::string large;
    for (int i = 0; large.size() < 300'000; ++i) large += "line " + std::to_string(i) + "\r\n";
    std::string upper = large;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(RunCliWith({"upper", "-n"}, large).out, upper);
}

TEST(Cli, WritesTheWholeResultWithLoneSurrogatesAsReplacement) {
    // U+0000 is kept: only the window cuts at it.
    EXPECT_EQ(RunCliWith({"reverse", "-n"}, std::string("a\0b", 3)).out, std::string("b\0a", 3));
    // Reversing U+1F600 unit by unit leaves two unpaired surrogates.
    EXPECT_EQ(RunCliWith({"reverse", "-n", "--text", "\xF0\x9F\x98\x80"}).out,
              "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Cli, RejectsInputThatIsNotUtf8) {
    for (const auto& run :
         {RunCliWith({"reverse"}, "\xD6\xD0"), RunCliWith({"reverse", "--text", "\xC0\x80"})}) {
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_THAT(run.err, testing::HasSubstr("is not well-formed UTF-8"));
    }
}

TEST(Cli, ReportsATransformErrorWithItsExactMessageAndNoOutput) {
    const CliRun run = RunCliWith({"url-decode", "--text", "abc%"});
    EXPECT_EQ(run.status, kExitTransformError);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "marvessa-cli: Error decoding URL style (%XX) encoded string at position 4\n");
}

TEST(Cli, RejectsOptionsTheCommandDoesNotTake) {
    const std::vector<std::string> bad[] = {
        {"reverse", "--key", "k"},
        {"des-encrypt", "--key-size", "192"},
        {"aes-encrypt", "--key-size", "100"},
        {"md5", "--text"},
        {"sha1", "--16"},
        {"upper", "--bogus"},
        {"upper", "-n=1"},
    };
    for (const auto& args : bad) {
        const CliRun run = RunCliWith(args, "x");
        EXPECT_EQ(run.status, kExitUsage) << args[1];
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
}  // namespace marvessa::cli
