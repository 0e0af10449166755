#include "tests/cli/CliRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace marvessa::cli {
namespace {

TEST(Cli, AnswersVersionAndHelp) {
    EXPECT_EQ(RunCliWith({"--version"}).out, "marvessa-cli 1.01.20190908\n");
    const CliRun help = RunCliWith({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_THAT(help.out, testing::HasSubstr("usage: marvessa-cli COMMAND"));
}

// Every command with its summary, names padded to 24 columns, in the order of
// the tabs' groups: ciphers, digests and plain text, encodings, Chinese, repair.
TEST(Cli, ListsEveryCommandWithItsSummary) {
    const CliRun list = RunCliWith({"list"});
    EXPECT_EQ(list.status, kExitOk);
    EXPECT_EQ(list.err, "");
    EXPECT_EQ(list.out,
              R"(des-encrypt             DES-ECB of the ANSI text under the folded key, as hex
des-decrypt             hex back to text with DES-ECB (empty on any failure)
aes-encrypt             AES-ECB of the ANSI text (LF line breaks) under the ASCII key, as hex
aes-decrypt             hex back to text with AES-ECB (zero fill kept as U+0000)
reverse                 reverse the text unit by unit
lower                   ASCII letters to lower case
upper                   ASCII letters to upper case
md5                     MD5 of the text, one byte per character ("?" above U+007F)
md4                     MD4 of the text, one byte per character ("?" above U+007F)
sha1                    SHA-1 of the text's GBK bytes
base64-encode           Base64 of the UTF-8 text, in 76-column CR LF lines
base64-decode           Base64 back to text (non-alphabet characters are skipped)
url-encode              percent-encoding of the UTF-8 text, space as '+'
url-decode              percent-encoded text back to text
escape                  '%' and the hex code of every UTF-16 unit
unescape                groups of three characters back to characters
unicode-escape          JSON-style \u escapes of every character above U+00FF
unicode-unescape        \u escapes back to text
utf8-escape             '%XX' for every UTF-8 byte of the text
utf8-unescape           '%XX' UTF-8 bytes back to text (ill-formed bytes give U+FFFD)
jian2fan                simplified to traditional characters (简转繁)
fan2jian                traditional to simplified characters (繁转简)
pinyin-initials         upper-case pinyin initials of GB2312 level-1 characters
pinyin-initials-lower   lower-case pinyin initials of U+4E00..U+9FA5
pinyin-full             each character with all its pinyin readings (批量转全拼)
quwei                   each unit followed by its GB2312 area-position code (汉字→位码)
quwei-char              the character of one area-position code (汉字←位码)
fix-mojibake            repair garbled Chinese text (乱码恢复)
)");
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
        {"upper", "-n=1"},  // only long options take "=value"
    };
    for (const auto& args : bad) {
        const CliRun run = RunCliWith(args, "x");
        EXPECT_EQ(run.status, kExitUsage) << args[1];
        EXPECT_EQ(run.out, "");
    }
}

// "--option=value" gives a value option its value, everything after the first
// "=" included, and is refused for an option that takes none.
TEST(Cli, TakesInlineValuesOnlyForOptionsWithAValue) {
    const CliRun text = RunCliWith({"reverse", "--text=a=b", "-n"});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "b=a");
    EXPECT_EQ(RunCliWith({"upper", "--text=", "-n"}).out, "");
    EXPECT_EQ(RunCliWith({"md5", "--text=abc", "--lower"}).out,
              "900150983cd24fb0d6963f7d28e17f72\n");

    const CliRun lower = RunCliWith({"md5", "--text=abc", "--lower=1"});
    EXPECT_EQ(lower.status, 2);
    EXPECT_EQ(lower.out, "");
    EXPECT_THAT(lower.err, testing::StartsWith("marvessa-cli: option --lower takes no value\n"
                                               "\nusage: marvessa-cli COMMAND"));
    const CliRun middle = RunCliWith({"md4", "--16=yes"}, "abc");
    EXPECT_EQ(middle.status, 2);
    EXPECT_THAT(middle.err, testing::StartsWith("marvessa-cli: option --16 takes no value\n"));
}

}  // namespace
}  // namespace marvessa::cli
