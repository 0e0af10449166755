/*
 * Runs the encoding commands through the command line and checks exit status, standard output and
 * standard error together. A success must leave standard error empty, and a failed transform must
 * write nothing to standard output.
 */
#include "common/Utf8.h"
#include "tests/cli/CliRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvessa::cli {
namespace {

struct Row {
    std::vector<std::string> args;
    std::string input;
    // Holds the expected standard output in the first test and the expected standard error in the
    // second.
    std::string out;
};

TEST(EncodingCli, EachCommandRunsItsTabsOperation) {
    // The row without --text takes its input from the second column, and its -n leaves out the
    // newline that ends the other outputs. The unicode-unescape row therefore ends in two
    // newlines: one decoded, one added.
    const Row rows[] = {
        {{"base64-encode", "--text", "中文"}, "", "5Lit5paH\n"},
        {{"base64-decode", "-n"}, "5Lit\r\n5paH\r\n", "中文"},
        {{"url-encode", "--text", "a b&😀"}, "", "a+b%26%F0%9F%98%80\n"},
        {{"url-decode", "--text", "%E4%B8%AD+x"}, "", "中 x\n"},
        {{"escape", "--text", "A中"}, "", "%41%4E2D\n"},
        {{"unescape", "--text", "%41%42"}, "", "AB\n"},
        {{"unicode-escape", "--text", "中/"}, "", "\\u4e2d\\/\n"},
        {{"unicode-unescape", "--text", "\\u4e2d\\n"}, "", "中\n\n"},
        {{"utf8-escape", "--text", "中"}, "", "%E4%B8%AD\n"},
        {{"utf8-unescape", "--text", "%E4%B8%AD"}, "", "中\n"},
    };
    for (const auto& [args, input, out] : rows) {
        SCOPED_TRACE(args.front());
        const CliRun run = RunCliWith(args, input);
        EXPECT_EQ(run.status, kExitOk);
        EXPECT_EQ(run.out, out);
        EXPECT_EQ(run.err, "");
    }
}

TEST(EncodingCli, ATransformErrorGoesToStderrAlone) {
    // The position in the URL message counts from 1: in "abc%" the "%" is character 4.
    const Row rows[] = {
        {{"base64-decode", "--text", "1tA="},
         "",
         "marvessa-cli: No mapping for the Unicode character exists in the target multi-byte "
         "code page\n"},
        {{"url-decode", "--text", "abc%"},
         "",
         "marvessa-cli: Error decoding URL style (%XX) encoded string at position 4\n"},
        {{"unicode-unescape", "--text", "\\u4e2x"},
         "",
         "marvessa-cli: '$4e2x' is not a valid integer value\n"},
        {{"utf8-unescape", "--text", "%G1"},
         "",
         "marvessa-cli: '$G1' is not a valid integer value\n"},
    };
    for (const auto& [args, input, err] : rows) {
        SCOPED_TRACE(args.front());
        const CliRun run = RunCliWith(args, input);
        EXPECT_EQ(run.status, kExitTransformError);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, err);
    }
}

}  // namespace
}  // namespace marvessa::cli
