// zh-convert, to-halfwidth, to-fullwidth, cny-words and cny-number on the
// command line: the corpus sample through standard input for every
// configuration, and the errors word for word.
#include "chinese/PhraseConfiguration.h"
#include "tests/cli/CliRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace marvessa::cli {
namespace {

// Binary mode keeps the line breaks as stored. A file that cannot be opened gives an empty string
// rather than an error, so callers have to check for that.
std::string ReadSample(std::string_view name) {
    std::ifstream file(
        std::string(MARVESSA_TEST_DATA_DIR) + "/opencc/" + std::string(name) + ".txt",
        std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(RegionalCli, EveryConfigurationMatchesOpenCcThroughStandardInput) {
    const std::string sample = ReadSample("sample");
    // Without this check a missing sample would send empty input through every configuration.
    ASSERT_FALSE(sample.empty());
    for (const std::string_view name : PhraseConfigurationNames()) {
        // The configuration name serves twice, as the --config argument and as the name of the
        // file with the expected text. With -n no line feed is added, so the output can be
        // compared with that file byte for byte.
        const CliRun run = RunCliWith({"zh-convert", "--config", std::string(name), "-n"}, sample);
        EXPECT_EQ(run.status, kExitOk) << name;
        EXPECT_EQ(run.out, ReadSample(name)) << name;
        EXPECT_EQ(run.err, "");
    }
}

TEST(RegionalCli, RunsEachCommand) {
    const std::pair<std::vector<std::string>, std::string> runs[] = {
        {{"zh-convert", "--config", "s2twp", "--text", "软件和鼠标"}, "軟體和滑鼠\n"},
        {{"zh-convert", "--text", "头发"}, "頭髮\n"},  // s2t, as opencc
        {{"to-halfwidth", "--text", "ＡＢＣ１２３，ｘ＝１。　"}, "ABC123，x=1。 \n"},
        {{"to-halfwidth", "--all-punctuation", "--text", "（你好）。"}, "(你好).\n"},
        {{"to-fullwidth", "--text", "abc 1,"}, "ａｂｃ　１，\n"},
        {{"cny-words", "--text", "1234.56"}, "壹仟贰佰叁拾肆元伍角陆分\n"},
        {{"cny-number", "--text", "壹仟贰佰叁拾肆元伍角陆分"}, "1234.56\n"},
    };
    for (const auto& [args, out] : runs) {
        const CliRun run = RunCliWith(args);
        EXPECT_EQ(run.status, kExitOk) << args.front();
        EXPECT_EQ(run.out, out);
        EXPECT_EQ(run.err, "");
    }
    // Each line is converted by itself. The input ends in a line feed, so an empty third line
    // follows, and the command then adds its own line feed: hence two at the end.
    EXPECT_EQ(RunCliWith({"cny-words"}, "1,409.50\n325.04\n").out,
              "壹仟肆佰零玖元伍角\n叁佰贰拾伍元零肆分\n\n");
}

TEST(RegionalCli, FailuresLeaveNoOutput) {
    const std::string dictionary = testing::TempDir() + "/team.txt";
    std::ofstream(dictionary) << "软件\t軟件\n\n软件\t套裝軟體\n";
    const std::pair<std::vector<std::string>, std::string> runs[] = {
        {{"cny-words", "--text", "12a"}, "'12a' is not an amount: 'a' is not a digit"},
        {{"cny-number", "--text", "壹佰元"}, "'壹佰元' is not an amount: 整 is missing after 元"},
        {{"zh-convert", "--dict", dictionary, "--text", "软件"},
         dictionary + ":3: the term '软件' is already on line 1"},
        {{"zh-convert", "--dict", "/nonexistent/team.txt", "--text", "软件"},
         "user dictionary /nonexistent/team.txt cannot be read: No such file or directory"},
        {{"zh-convert", "--dict", "/", "--text", "软件"},
         "user dictionary / is not a regular file (a directory)"},
    };
    for (const auto& [args, message] : runs) {
        const CliRun run = RunCliWith(args);
        // A failure has its own exit status and a single line on standard error, with the program
        // name in front; standard output stays empty.
        EXPECT_EQ(run.status, kExitTransformError) << message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "marvessa-cli: " + message + "\n");
    }
    // A bad line after good ones: nothing of the good ones comes out.
    const CliRun late = RunCliWith({"cny-words"}, "1\n2\n-3\n");
    // The amounts 1 and 2 are valid, so output written line by line would already show them here.
    EXPECT_EQ(late.out, "");
    EXPECT_EQ(late.err,
              "marvessa-cli: '-3' is not an amount: a negative amount has no capital form\n");
}

}  // namespace
}  // namespace marvessa::cli
