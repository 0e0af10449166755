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
quwei-char              the character of each area-position code (汉字←位码), one a line
zh-convert              convert by phrase and region with OpenCC (--config s2twp, --dict FILE)
to-halfwidth            full-width letters, digits, signs and spaces to ASCII (全角转半角)
to-fullwidth            ASCII letters, digits, signs and spaces to full-width (半角转全角)
cny-words               amounts in figures to capital numerals (人民币大写金额), one a line
cny-number              amounts in capital numerals to figures, one a line
fix-mojibake            repair garbled Chinese text (乱码恢复)
encrypt                 AES, SM4, 3DES or DES in a standard mode and padding, as hex or Base64
decrypt                 hex or Base64 back to text with a standard cipher (padding or tag checked)
hash                    SHA-2, SHA-3, SM3, BLAKE2, MD5, SHA-1 or CRC-32 of the text or of files
hmac                    HMAC of the text or of files over any hash of the hash command
pinyin                  pinyin in context: tones, zhuyin, annotations (拼音注音)
detect                  the encoding of files or of standard input (UTF-8, GBK, Big5, UTF-16...)
to-utf8                 files (in place, losslessly or not at all) or standard input to UTF-8
)");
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

// Commands that take the bytes as they are, or write them in GBK, held back
// or streamed: an ill-formed byte is the input's fault, not the transform's,
// wherever it falls in the last block, and no output is written.
TEST(Cli, RejectsInputThatIsNotUtf8WhateverTheCommandTakesItAs) {
    const std::string key = "000102030405060708090a0b0c0d0e0f";
    const std::vector<std::vector<std::string>> commands = {
        {"encrypt", "--cipher", "aes-128-cbc", "--key-hex", key, "--iv-hex", key, "--charset", "gbk"},
        {"hash", "--algorithm", "md5", "--charset", "gbk"},
        {"base64-encode"},
        {"utf8-escape"},
    };
    for (const auto& command : commands)
        for (const std::string& input : {std::string("a\xFF" "b"), std::string("a\xE4\xB8"), std::string(40, 'a') + "\xE4\xFF"}) {
            const CliRun run = RunCliWith(command, input);
            EXPECT_EQ(run.status, kExitUsage) << command.front() << " " << testing::PrintToString(input);
            EXPECT_EQ(run.out, "") << command.front();
            EXPECT_EQ(run.err, "marvessa-cli: standard input is not well-formed UTF-8\n") << command.front();
        }
}

TEST(Cli, ReportsATransformErrorWithItsExactMessageAndNoOutput) {
    const CliRun run = RunCliWith({"url-decode", "--text", "abc%"});
    EXPECT_EQ(run.status, kExitTransformError);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "marvessa-cli: Error decoding URL style (%XX) encoded string at position 4\n");
}

// Every usage error: its message word for word, then a blank line and the
// usage on standard error, nothing on standard output, exit status 2.
TEST(Cli, ReportsEveryUsageErrorWordForWord) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"no-such"}, "unknown command 'no-such'"},
        {{"reverse", "--key", "k"}, "option --key does not apply to reverse"},
        {{"des-encrypt", "--key-size", "192"}, "option --key-size does not apply to des-encrypt"},
        {{"aes-encrypt", "--key-size", "100"}, "--key-size must be 128, 192 or 256"},
        {{"md5", "--text"}, "option --text needs a value"},
        {{"sha1", "--16"}, "option --16 does not apply to sha1"},
        {{"upper", "--bogus"}, "unknown option '--bogus'"},
        {{"upper", "stray"}, "unknown option 'stray'"},
        {{"upper", "-n=1"}, "unknown option '-n=1'"},  // only long options take "=value"
        {{"md5", "--text=abc", "--lower=1"}, "option --lower takes no value"},
        {{"md4", "--16=yes"}, "option --16 takes no value"},
        {{"des-encrypt", "--key", "\xFF"}, "--key is not well-formed UTF-8"},
        {{"upper", "--text", "\xC0\x80"}, "--text is not well-formed UTF-8"},
        {{"upper", "--lower", "--text", "a"}, "option --lower does not apply to upper"},
        {{"md5", "--lines"}, "option --lines does not apply to md5"},
        {{"fix-mojibake", "--key", "k"}, "option --key does not apply to fix-mojibake"},
        {{"fix-mojibake", "--list=1"}, "option --list takes no value"},
        {{"fix-mojibake", "--chain"}, "option --chain needs a value"},
        {{"fix-mojibake", "--chain", "utf8-as-utf8"},
         "unknown chain 'utf8-as-utf8': a chain is WRITTEN-as-READ, such as utf8-as-gbk, or "
         "two joined by '+', over utf8, gbk, gb18030, big5, cp1252, latin1, sjis, utf16le and "
         "utf16be"},
        {{"fix-mojibake", "--chain", "utf8-as-klingon"},
         "unknown chain 'utf8-as-klingon': a chain is WRITTEN-as-READ, such as utf8-as-gbk, or "
         "two joined by '+', over utf8, gbk, gb18030, big5, cp1252, latin1, sjis, utf16le and "
         "utf16be"},
        {{"fix-mojibake", "--list", "--lines"}, "--chain, --list and --lines do not go together"},
        {{"fix-mojibake", "--chain", "utf8-as-gbk", "--list"},
         "--chain, --list and --lines do not go together"},
        {{"fix-mojibake", "--lines", "--chain", "utf8-as-gbk"},
         "--chain, --list and --lines do not go together"},
        {{"zh-convert", "--config", "s2x"},
         "unknown configuration 's2x': one of s2t, t2s, s2tw, tw2s, s2twp, tw2sp, s2hk, hk2s, "
         "t2tw, tw2t, t2hk, hk2t, t2jp, jp2t"},
        {{"zh-convert", "--dict"}, "option --dict needs a value"},
        {{"jian2fan", "--config", "s2t"}, "option --config does not apply to jian2fan"},
        {{"to-fullwidth", "--all-punctuation"},
         "option --all-punctuation does not apply to to-fullwidth"},
        {{"to-halfwidth", "--all-punctuation=1"}, "option --all-punctuation takes no value"},
    };
    const CliRun help = RunCliWith({"--help"});
    for (const Case& c : cases) {
        const CliRun run = RunCliWith(c.args, "x");
        EXPECT_EQ(run.status, kExitUsage) << c.message;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "marvessa-cli: " + c.message + "\n\n" + help.out);
    }
    // Without a command there is only the usage.
    const CliRun none = RunCliWith({});
    EXPECT_EQ(none.status, kExitUsage);
    EXPECT_EQ(none.err, help.out);
}

// The usage lists every flag with its value and what it does.
TEST(Cli, DescribesEveryFlagInTheUsage) {
    const CliRun help = RunCliWith({"--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_THAT(help.out, testing::HasSubstr(
                              "  --text TEXT      the input text (default: standard input)\n"
                              "  --key TEXT       the key of a cipher command\n"
                              "  --key-size BITS  AES key size: 128 (default), 192 or 256\n"
                              "  --lower          digests: print the lower-case form\n"
                              "  --16             md5, md4: print characters 9 to 24 of the digest\n"
                              "  --chain CHAIN    fix-mojibake: undo this chain, such as utf8-as-gbk (UTF-8\n"
                              "                   read as GBK), instead of finding the best one\n"
                              "  --list           fix-mojibake: print every candidate as SCORE TAB CHAIN TAB\n"
                              "                   TEXT, one a line\n"
                              "  --lines          fix-mojibake: repair each line on its own\n"));
    EXPECT_THAT(help.out, testing::HasSubstr(
                              "  --passphrase P   the OpenSSL \"Salted__\" form with EVP_BytesToKey/MD5, as\n"
                              "                   CryptoJS.AES.encrypt(text, passphrase) and openssl enc -md md5\n"
                              "  --pbkdf2         with --passphrase: PBKDF2-SHA256, 10000 iterations, as\n"
                              "                   openssl enc -pbkdf2\n"));
    EXPECT_THAT(help.out,
                testing::HasSubstr(
                    "  --config NAME    zh-convert: the OpenCC configuration, as opencc -c NAME.json\n"
                    "                   takes it: s2t (default), t2s, s2tw, tw2s, s2twp, tw2sp, s2hk,\n"
                    "                   hk2s, t2tw, tw2t, t2hk, hk2t, t2jp, jp2t\n"
                    "  --dict FILE      zh-convert: a user dictionary, TERM TAB REPLACEMENT a line;\n"
                    "                   its terms win over OpenCC's. pinyin: WORD READING... lines\n"
                    "  --all-punctuation  to-halfwidth: Chinese punctuation to ASCII too\n"
                    "                   (，。、；：？！“”‘’（）【】《》 stay by default)\n"));
    EXPECT_THAT(help.out, testing::HasSubstr("  -n               no newline after the result\n"));
    EXPECT_THAT(help.out, testing::HasSubstr(
                              "  --tone STYLE     pinyin: tone marks (default), numbers or none\n"));
}

// "--option=value" gives a value option its value, everything after the first
// "=" included.
TEST(Cli, TakesInlineValuesForOptionsWithAValue) {
    const CliRun text = RunCliWith({"reverse", "--text=a=b", "-n"});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, "b=a");
    EXPECT_EQ(RunCliWith({"upper", "--text=", "-n"}).out, "");
    EXPECT_EQ(RunCliWith({"md5", "--text=abc", "--lower"}).out,
              "900150983cd24fb0d6963f7d28e17f72\n");
    EXPECT_EQ(RunCliWith({"aes-encrypt", "--key-size=256", "--key", "k", "--text=a"}).status, 0);
}

}  // namespace
}  // namespace marvessa::cli
