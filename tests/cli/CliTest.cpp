/*
 * Runs the command line in process and compares exit status, standard output and standard error
 * with expected values, often word for word. Calls go through RunCliWith, which passes a string as
 * standard input and returns both captured streams, so the tests start no process and share no
 * state. Usage errors, suggestions, aliases and charsets are tables of arguments and results,
 * whereas the help tests walk AllOperations() and so take in new commands by themselves. Results
 * end in a line feed unless -n is given, hence the "\n" in many expected strings.
 */
#include "cli/CommandHelp.h"
#include "operations/Operation.h"
#include "tests/cli/CliRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>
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
keygen                  a new SM2 or RSA key pair, printed or written to files
pk-encrypt              SM2 or RSA encryption under a public key, as hex or Base64
pk-decrypt              SM2 (any layout, found by its C3 check) or RSA decryption under a private key
sign                    an SM2 (SM3 with Z) or RSA (PKCS#1 v1.5 or PSS) signature of the text's bytes
verify                  OK when the signature matches the text's bytes, else why not (exit status 1)
)");
}

TEST(Cli, TakesTextFromTheOptionOrElseFromStandardInput) {
    // reverse works on UTF-16 units, not on UTF-8 bytes: the three bytes of 中 move to the front in
    // their own order. The expected literal is split because a hex escape takes in all hex digits
    // that follow, so "\xADba" would be read as one escape.
    EXPECT_EQ(RunCliWith({"reverse", "--text", "ab\xE4\xB8\xAD"}).out,
              "\xE4\xB8\xAD"
              "ba\n");
    EXPECT_EQ(RunCliWith({"reverse", "--text=ab", "-n"}).out, "ba");
    EXPECT_EQ(RunCliWith({"reverse", "-n"}, "line1\r\nline2\n").out, "\n2enil\n\r1enil");
    EXPECT_EQ(RunCliWith({"upper", "-n"}, "").out, "");
    // Standard input is read in blocks; a text over several of them comes through whole.
    std::string large;
    // The loop stops on size, not on a count. The lines are numbered and so all differ, which
    // makes a lost, repeated or swapped block show up in the comparison.
    for (int i = 0; large.size() < 300'000; ++i) large += "line " + std::to_string(i) + "\r\n";
    std::string upper = large;
    // toupper is undefined for negative values other than EOF, and char may be signed, hence the
    // cast. The text is pure ASCII, so going byte by byte is enough.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(RunCliWith({"upper", "-n"}, large).out, upper);
}

// The string with U+0000 is built with its length, 3, because a plain C string would end at the
// zero. U+1F600 is D83D DE00 in UTF-16 and becomes DE00 D83D when reversed; a low surrogate
// followed by a high one forms no pair, so two U+FFFD come out, EF BF BD each.
TEST(Cli, WritesTheWholeResultWithLoneSurrogatesAsReplacement) {
    // U+0000 is kept: only the window cuts at it.
    EXPECT_EQ(RunCliWith({"reverse", "-n"}, std::string("a\0b", 3)).out, std::string("b\0a", 3));
    // Reversing U+1F600 unit by unit leaves two unpaired surrogates.
    EXPECT_EQ(RunCliWith({"reverse", "-n", "--text", "\xF0\x9F\x98\x80"}).out,
              "\xEF\xBF\xBD\xEF\xBF\xBD");
}

// D6 D0 is 中 in GBK, but in UTF-8 D6 opens a two-byte sequence and D0 is no continuation byte. C0
// 80 is an overlong form of U+0000, which UTF-8 forbids. One goes in by standard input and the
// other by --text, so only words common to both messages are compared.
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
    // 32 hex digits make 16 bytes, the size of both an AES-128 key and a CBC initialization
    // vector, so one string serves for the two.
    const std::string key = "000102030405060708090a0b0c0d0e0f";
    const std::vector<std::vector<std::string>> commands = {
        {"encrypt", "--cipher", "aes-128-cbc", "--key-hex", key, "--iv-hex", key, "--charset", "gbk"},
        {"hash", "--algorithm", "md5", "--charset", "gbk"},
        {"base64-encode"},
        {"utf8-escape"},
    };
    // FF occurs nowhere in UTF-8, E4 B8 is a three-byte character cut short by the end of the
    // input, and E4 FF breaks off after its lead byte. The 40 letters before that last one fill
    // two AES blocks of 16 bytes, so a command that wrote as it read would already have had output
    // to give.
    for (const auto& command : commands)
        for (const std::string& input : {std::string("a\xFF" "b"), std::string("a\xE4\xB8"), std::string(40, 'a') + "\xE4\xFF"}) {
            const CliRun run = RunCliWith(command, input);
            EXPECT_EQ(run.status, kExitUsage) << command.front() << " " << testing::PrintToString(input);
            EXPECT_EQ(run.out, "") << command.front();
            EXPECT_EQ(run.err, "marvessa-cli: standard input is not well-formed UTF-8\n") << command.front();
        }
}

// The text is well-formed UTF-8, so this is a transform error and not a usage error: the percent
// sign ends the text with no hex digits after it.
TEST(Cli, ReportsATransformErrorWithItsExactMessageAndNoOutput) {
    const CliRun run = RunCliWith({"url-decode", "--text", "abc%"});
    EXPECT_EQ(run.status, kExitTransformError);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "marvessa-cli: Error decoding URL style (%XX) encoded string at position 4\n");
}

// Every usage error: one line, its message word for word, then where to look,
// on standard error; nothing on standard output, exit status 2.
TEST(Cli, ReportsEveryUsageErrorWordForWord) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // An option that belongs to another command is said not to apply, as with --key after reverse,
    // while --bogus is called unknown. A stray word without a dash is also reported as an unknown
    // option.
    const Case cases[] = {
        {{"no-such"}, "unknown command 'no-such'"},
        {{"reverse", "--key", "k"}, "option --key does not apply to reverse"},
        {{"des-encrypt", "--key-size", "192"}, "option --key-size does not apply to des-encrypt"},
        {{"aes-encrypt", "--key-size", "100"}, "--key-size must be 128, 192 or 256"},
        {{"md5", "--text"}, "option --text needs a value"},
        {{"sha1", "--16"}, "option --16 does not apply to sha1"},
        {{"upper", "--bogus"}, "unknown option '--bogus'"},
        {{"upper", "stray"}, "unknown option 'stray'"},
        {{"upper", "-n=1"}, "unknown option '-n=1'; did you mean '-n'?"},  // only long options take "=value"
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
    for (const Case& c : cases) {
        const CliRun run = RunCliWith(c.args, "x");
        EXPECT_EQ(run.status, kExitUsage) << c.message;
        EXPECT_EQ(run.out, "");
        // The hint names the command when it is known, as in "Try 'marvessa-cli reverse --help'.",
        // but not after no-such. front() needs at least one argument, so the run without arguments
        // is in the next test and not in this table.
        const std::string command = c.args.front() == "no-such" ? "" : c.args.front() + " ";
        EXPECT_EQ(run.err, "marvessa-cli: " + c.message + "\nTry 'marvessa-cli " + command + "--help'.\n");
    }
}

// A name a little off gets the nearest one; the usage never follows an error.
TEST(Cli, SuggestsTheNearestCommandOrOption) {
    // Here err is the whole of standard error, hint included. The misspellings have a letter left
    // out or two swapped; no-such and --bogus in the table above get no suggestion. After
    // --verison, which stands where a command would, the hint names no command, while after md5
    // --lowr it names md5.
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{}, "marvessa-cli: no command given\nTry 'marvessa-cli --help'.\n"},
        {{"pinyni"}, "marvessa-cli: unknown command 'pinyni'; did you mean 'pinyin'?\nTry 'marvessa-cli --help'.\n"},
        {{"base64-decod"},
         "marvessa-cli: unknown command 'base64-decod'; did you mean 'base64-decode'?\nTry 'marvessa-cli --help'.\n"},
        {{"help", "encrpyt"},
         "marvessa-cli: unknown command 'encrpyt'; did you mean 'encrypt'?\nTry 'marvessa-cli --help'.\n"},
        {{"md5", "--lowr"}, "marvessa-cli: unknown option '--lowr'; did you mean '--lower'?\nTry 'marvessa-cli md5 --help'.\n"},
        {{"pinyin", "--anotate"},
         "marvessa-cli: unknown option '--anotate'; did you mean '--annotate'?\nTry 'marvessa-cli pinyin --help'.\n"},
        {{"--verison"}, "marvessa-cli: unknown option '--verison'; did you mean '--version'?\nTry 'marvessa-cli --help'.\n"},
    };
    for (const auto& [args, err] : cases) {
        const CliRun run = RunCliWith(args);
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, err);
    }
}

// Names are taken as other programs write them: in any case, and the short
// cipher names of openssl enc.
TEST(Cli, TakesNamesInAnyCaseAndOpensslsCipherAliases) {
    const std::string key = "000102030405060708090a0b0c0d0e0f";
    // The added 16 digits make 24 bytes, the three keys of 3DES. In the rows below, key + key
    // gives the 32 bytes of AES-256, and key.substr(0, 16) gives 8 bytes, the initialization
    // vector for the 8-byte blocks of DES.
    const std::string key24 = key + "1011121314151617";
    const struct {
        // An empty iv marks a row in ECB mode, which takes no initialization vector. The two 3DES
        // aliases differ in mode: des3 stands for CBC and des-ede3 for ECB.
        std::string alias, name, key, iv;
    } aliases[] = {
        {"AES-128-CBC", "aes-128-cbc", key, key}, {"aes128", "aes-128-cbc", key, key},
        {"Aes256", "aes-256-cbc", key + key, key}, {"des3", "des-ede3-cbc", key24, key.substr(0, 16)},
        {"SM4", "sm4-cbc", key, key},              {"des-ede3", "des-ede3-ecb", key24, ""},
    };
    for (const auto& row : aliases) {
        const auto encrypt = [&row](const std::string& cipher) {
            std::vector<std::string> args = {"encrypt", "--cipher", cipher, "--key-hex", row.key, "--text", "abc"};
            if (!row.iv.empty()) args.insert(args.end(), {"--iv-hex", row.iv});
            return RunCliWith(args);
        };
        const CliRun run = encrypt(row.alias);
        EXPECT_EQ(run.status, kExitOk) << row.alias << ": " << run.err;
        // Key and initialization vector are fixed, so the two runs can be compared directly,
        // without an expected ciphertext in the table.
        EXPECT_EQ(run.out, encrypt(row.name).out) << row.alias;
    }
    EXPECT_EQ(RunCliWith({"hash", "--algorithm", "SHA256", "--text", "abc"}).out,
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad\n");
    EXPECT_EQ(RunCliWith({"zh-convert", "--config", "T2S", "--text", "漢字"}).out, "汉字\n");
    EXPECT_EQ(RunCliWith({"pinyin", "--tone", "Numbers", "--text", "中"}).out, "zhong1\n");
}

// --charset on the Base64, URL and %XX commands: the bytes of another
// encoding both ways (expected values from Python: base64.b64encode,
// urllib.parse.quote_plus with encoding=, and str.encode).
TEST(Cli, WritesAndReadsTheBytesOfAnyEncoding) {
    // The rows are used both ways. 1tDOxA== holds the bytes D6 D0 CE C4, which are 中文 in GBK. The
    // utf-16 row holds FF FE 2D 4E 87 65 20 00 61 00: a byte order mark, then the units low byte
    // first. Decoding must drop that mark, since the text has to come back exactly.
    const struct {
        std::string command, charset, text, result;
    } cases[] = {
        {"base64-encode", "gbk", "中文", "1tDOxA=="},
        {"base64-encode", "Big5", "中文 a", "pKSk5SBh"},
        {"base64-encode", "utf-16", "中文 a", "//4tTodlIABhAA=="},
        {"url-encode", "shift_jis", "中文 a", "%92%86%95%B6+a"},
        {"utf8-escape", "gb18030", "中文", "%D6%D0%CE%C4"},
    };
    for (const auto& [command, charset, text, result] : cases) {
        EXPECT_EQ(RunCliWith({command, "--charset", charset, "--text", text}).out, result + "\n") << command;
        // Whatever is neither base64-encode nor url-encode falls through to utf8-unescape, so a
        // row for another command needs its own branch here.
        const std::string decoder = command == "base64-encode" ? "base64-decode"
                                    : command == "url-encode"  ? "url-decode"
                                                               : "utf8-unescape";
        EXPECT_EQ(RunCliWith({decoder, "--charset", charset, "--text", result}).out, text + "\n") << decoder;
    }
    // What the encoding cannot hold, or bytes that are not its text, fail
    // with nothing written.
    const CliRun lacking = RunCliWith({"base64-encode", "--charset", "gbk", "--text", "中😀"});
    EXPECT_EQ(lacking.status, kExitTransformError);
    EXPECT_EQ(lacking.out, "");
    EXPECT_EQ(lacking.err, "marvessa-cli: '😀' cannot be written in GBK\n");
    // A zero-width space has no code either: refused, never dropped unseen.
    const CliRun invisible = RunCliWith({"base64-encode", "--charset", "gbk", "--text", "a\xE2\x80\x8B" "b"});
    EXPECT_EQ(invisible.status, kExitTransformError);
    EXPECT_EQ(invisible.out, "");
    EXPECT_EQ(invisible.err, "marvessa-cli: '\xE2\x80\x8B' cannot be written in GBK\n");
    // %FF is valid percent-encoding, but the byte FF it yields starts no character in GBK.
    const CliRun notText = RunCliWith({"url-decode", "--charset", "gbk", "--text", "%FF"});
    EXPECT_EQ(notText.status, kExitTransformError);
    EXPECT_EQ(notText.out, "");
    // hash and hmac digest the bytes of any encoding too (Python:
    // hashlib.sha256("中文".encode("big5")).hexdigest()).
    EXPECT_EQ(RunCliWith({"hash", "--algorithm", "sha256", "--charset", "big5", "--text", "中文"}).out,
              "7805f5c8abff9f8cdc6a5ed09c2852ea8f9da226725ba16f69a3dce6940942b4\n");
    // The specified default stays UTF-8.
    EXPECT_EQ(RunCliWith({"base64-encode", "--text", "中文"}).out, "5Lit5paH\n");
}

// The option lines of a command's help: "  --name VALUE  help".
std::set<std::string> OptionsInHelp(const std::string& help) {
    std::set<std::string> names;
    std::istringstream lines(help);
    // The name runs from the third column to the next space: "  -n  help" gives "-n". Without a
    // further space find returns npos, the count stays huge and substr takes the rest of the line.
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with("  -")) names.insert(line.substr(2, line.find(' ', 2) - 2));
    return names;
}

// Every command answers --help (and help COMMAND) with exactly the options
// its row declares, and the parser takes each of them.
TEST(Cli, HelpsWithEveryCommandsOwnOptions) {
    for (const Operation* operation : AllOperations()) {
        const std::string name(operation->name);
        const CliRun help = RunCliWith({name, "--help"});
        EXPECT_EQ(help.status, kExitOk) << name;
        EXPECT_EQ(help.err, "");
        EXPECT_EQ(RunCliWith({"help", name}).out, help.out);
        EXPECT_THAT(help.out, testing::StartsWith("usage: marvessa-cli " + name + " [OPTION]..."));
        EXPECT_THAT(help.out, testing::HasSubstr("Examples:\n  marvessa-cli " + name));
        // These three are expected of every command on top of its operation->options. The
        // comparison is between sets, so an option missing from the help fails the test just as an
        // undeclared one does, while order does not matter.
        std::set<std::string> declared = {"--text", "-n", "--help"};
        for (const CommandOption* option : operation->options) declared.insert(std::string(option->name));
        EXPECT_EQ(OptionsInHelp(help.out), declared) << name;
        for (const Operation* other : AllOperations())
            for (const CommandOption* option : other->options) {
                // Only the words "does not apply" decide, not the status: a run that fails for
                // another reason, such as a missing or bad value, still shows that the parser
                // takes the option for this command.
                const CliRun run = RunCliWith({name, std::string(option->name), "--help"});
                const bool refused = run.err.find("does not apply") != std::string::npos;
                EXPECT_EQ(refused, !declared.contains(std::string(option->name))) << name << " " << option->name;
            }
    }
    const CliRun overview = RunCliWith({"--help"});
    EXPECT_EQ(overview.status, kExitOk);
    EXPECT_THAT(overview.out, testing::HasSubstr("Standard cryptography:\n  encrypt decrypt hash hmac\n"));
    // One screen.
    EXPECT_LE(std::count(overview.out.begin(), overview.out.end(), '\n'), 30);
}

// The examples of the help run as they are written.
TEST(Cli, RunsEveryExampleOfTheHelp) {
    for (const Operation* operation : AllOperations())
        for (const CommandExample& example : ExamplesOf(*operation)) {
            // An example without --text would get the empty standard input that RunCliWith passes
            // by default, or may name files that do not exist here, so it is not run.
            if (example.arguments.find("--text") == std::string_view::npos) continue;
            std::vector<std::string> args;
            std::string word;
            // A small split in the way of a shell: single quotes group and are dropped, and spaces
            // outside them end a word, so reverse --text 'a b' gives three arguments, the last
            // being a b. Double quotes and backslashes have no special meaning and would end up in
            // the argument.
            bool quoted = false, inWord = false;
            for (const char c : example.arguments) {
                if (c == '\'' ) {
                    quoted = !quoted;
                    // Set even though a quote adds no character, so that '' still counts as a word
                    // and gives an empty argument.
                    inWord = true;
                } else if (c == ' ' && !quoted) {
                    if (inWord) args.push_back(word);
                    word.clear();
                    inWord = false;
                } else {
                    word += c;
                    inWord = true;
                }
            }
            if (inWord) args.push_back(word);
            const CliRun run = RunCliWith(args);
            EXPECT_EQ(run.status, kExitOk) << example.arguments << ": " << run.err;
        }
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
    // A key of one character is accepted for AES-256, whose key has 32 bytes; only the status is
    // checked here.
    EXPECT_EQ(RunCliWith({"aes-encrypt", "--key-size=256", "--key", "k", "--text=a"}).status, 0);
}

}  // namespace
}  // namespace marvessa::cli
