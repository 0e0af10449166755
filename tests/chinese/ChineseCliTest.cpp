/*
 * Drives the Chinese commands through RunCliWith and compares exit status, output text and error
 * text with exact strings. Most tests walk a table of argument lists; a few single runs pass the
 * text as a second argument instead of with --text. Successful runs must leave the error text
 * empty, and the tabled failures must leave the output empty.
 */
#include "tests/cli/CliRun.h"

#include <gtest/gtest.h>

namespace marvessa::cli {
namespace {

struct Invocation {
    // Starts with the command name, so element 0 labels a row and the flags begin at element 1.
    std::vector<std::string> args;
    // The expected text of whichever stream the test checks: the failure table below binds this
    // field as err.
    std::string out;
};

TEST(ChineseCli, RunsTheTabOperations) {
    const Invocation runs[] = {
        {{"jian2fan", "--text", "中国"}, "中國\n"},
        {{"fan2jian", "--text", "中國"}, "中国\n"},
        {{"pinyin-initials", "--text", "你好，世界！"}, "NHSJ\n"},
        {{"pinyin-initials-lower", "--text", "你好，世界！"}, "nh，sj！\n"},
        {{"pinyin-full", "--text", "中国人"}, "中(zhong)国(guo)人(ren)\n"},
        {{"quwei", "--text", "中国", "-n"}, "中(5448)国(2590)"},
        {{"quwei-char", "--text", " 5448"}, "中\n"},
    };
    for (const auto& [args, out] : runs) {
        SCOPED_TRACE(args.front());
        const CliRun run = RunCliWith(args);
        EXPECT_EQ(run.status, kExitOk);
        EXPECT_EQ(run.out, out);
        EXPECT_EQ(run.err, "");
    }
    // Without --text the second argument is the input. Its CR LF is dropped, so both characters
    // land on one output line.
    EXPECT_EQ(RunCliWith({"pinyin-full"}, "中\r\n国").out, "中(zhong)国(guo)\n");
}

TEST(ChineseCli, AreaPositionCommandsReportFailures) {
    const Invocation runs[] = {
        {{"quwei", "--text", ""}, "marvessa-cli: 内容不可为空.\n"},
        {{"quwei-char", "--text", ""}, "marvessa-cli: 内容不可为空.\n"},
        {{"quwei-char", "--text", "5448 "}, "marvessa-cli: '5448 ' is not a valid integer value\n"},
    };
    for (const auto& [args, err] : runs) {
        // The command name repeats between rows here, so the last argument, the text itself,
        // labels the failure.
        SCOPED_TRACE(args.back());
        const CliRun run = RunCliWith(args);
        EXPECT_EQ(run.status, kExitTransformError);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, err);
    }
}

TEST(ChineseCli, PinyinTakesItsFlags) {
    const Invocation runs[] = {
        {{"pinyin", "--text", "银行行长"}, "yín háng háng zhǎng\n"},
        {{"pinyin", "--tone", "numbers", "--separator", "", "--text", "中文"}, "zhong1wen2\n"},
        {{"pinyin", "--tone=none", "--style=initials", "--text", "中文"}, "zh w\n"},
        {{"pinyin", "--style", "finals", "--text", "有"}, "iǒu\n"},
        {{"pinyin", "--style", "zhuyin", "--text", "绿"}, "ㄌㄩˋ\n"},
        {{"pinyin", "--tone", "numbers", "--umlaut", "u:", "--text", "绿"}, "lu:4\n"},
        {{"pinyin", "--annotate", "--text", "中文 ok"}, "中(zhōng)文(wén) ok\n"},
        {{"pinyin", "--heteronyms", "--text", "朝"}, "cháo,zhāo\n"},
        {{"pinyin", "--tone-change", "--text", "一定不要"}, "yí dìng bú yào\n"},
        {{"pinyin", "--surname", "--text", "单田芳"}, "shàn tián fāng\n"},
    };
    for (const auto& [args, out] : runs) {
        SCOPED_TRACE(args[1]);
        const CliRun run = RunCliWith(args);
        EXPECT_EQ(run.status, kExitOk);
        EXPECT_EQ(run.out, out);
        EXPECT_EQ(run.err, "");
    }
    // The line break survives, and 行长 at the start of the second line still reads háng zhǎng. With
    // -n the output ends right after the last syllable.
    EXPECT_EQ(RunCliWith({"pinyin", "-n"}, "他在银行。\n行长来了").out,
              "tā zài yín háng。\nháng zhǎng lái le");
    // An unknown style value is a usage error, whereas a dictionary that cannot be loaded, as in
    // the next two runs, is a transform error.
    const CliRun bad = RunCliWith({"pinyin", "--style", "bopomofo", "--text", "中"});
    EXPECT_EQ(bad.status, kExitUsage);
    const CliRun missing = RunCliWith({"pinyin", "--dict", "/nonexistent/words.txt", "--text", "中"});
    EXPECT_EQ(missing.status, kExitTransformError);
    EXPECT_EQ(missing.err,
              "marvessa-cli: user dictionary /nonexistent/words.txt cannot be read: No such file or "
              "directory\n");
    // This path exists, so the message must name the kind of file and not a failed lookup.
    const CliRun directory = RunCliWith({"pinyin", "--dict", "/", "--text", "中"});
    EXPECT_EQ(directory.status, kExitTransformError);
    EXPECT_EQ(directory.err, "marvessa-cli: user dictionary / is not a regular file (a directory)\n");
}

}  // namespace
}  // namespace marvessa::cli
