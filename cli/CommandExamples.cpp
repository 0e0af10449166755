#include "cli/CommandHelp.h"

#include <map>
#include <vector>

namespace marvessa::cli {
namespace {

using Examples = std::vector<CommandExample>;

const std::map<std::string_view, Examples>& AllExamples() {
    static const std::map<std::string_view, Examples> kExamples = {
        {"des-encrypt", {{"des-encrypt --text 'hello 世界'", "DES-ECB under the built-in key, as hex"},
                         {"des-encrypt --key secret --text 'hello'", "the same under your own key"}}},
        {"des-decrypt", {{"des-decrypt --key secret --text 6F4FBE77794006C9", "hello (empty when it does not decrypt)"}}},
        {"aes-encrypt", {{"aes-encrypt --text 'hello 世界'", "AES-128-ECB under the built-in key, as hex"},
                         {"aes-encrypt --key-size 256 --key secret --text hello", "AES-256 under your own key"}}},
        {"aes-decrypt", {{"aes-decrypt --key secret --text EBB28EAE23F5D293629D02AF7E3F4756",
                         "hello, with the zero bytes that filled the block"}}},
        {"reverse", {{"reverse --text '上海自来水'", "the text backwards"}}},
        {"lower", {{"lower --text 'Hello World'", "ASCII letters to lower case"}}},
        {"upper", {{"upper --text 'Hello World'", "ASCII letters to upper case"}}},
        {"md5", {{"md5 --text abc", "900150983CD24FB0D6963F7D28E17F72"},
                 {"md5 --lower --16 --text abc", "3cd24fb0d6963f7d, the 16-character form"}}},
        {"md4", {{"md4 --text abc", "the MD4 digest in upper-case hex"}}},
        {"sha1", {{"sha1 --text '中文'", "SHA-1 of the GBK bytes of the text"}}},
        {"base64-encode", {{"base64-encode --text '你好'", "5L2g5aW9"}}},
        {"base64-decode", {{"base64-decode --text 5L2g5aW9", "你好"}}},
        {"url-encode", {{"url-encode --text 'a b&中'", "a+b%26%E4%B8%AD"}}},
        {"url-decode", {{"url-decode --text 'a+b%26%E4%B8%AD'", "a b&中"}}},
        {"escape", {{"escape --text '中a'", "%4E2D%61"}}},
        {"unescape", {{"unescape --text '%61%62%63'", "abc"}}},
        {"unicode-escape", {{"unicode-escape --text '中文abc'", "\\u4e2d\\u6587abc"}}},
        {"unicode-unescape", {{"unicode-unescape --text '\\u4e2d\\u6587'", "中文"}}},
        {"utf8-escape", {{"utf8-escape --text '中'", "%E4%B8%AD"}}},
        {"utf8-unescape", {{"utf8-unescape --text '%E4%B8%AD'", "中"}}},
        {"jian2fan", {{"jian2fan --text '汉字'", "漢字"}}},
        {"fan2jian", {{"fan2jian --text '漢字'", "汉字"}}},
        {"pinyin-initials", {{"pinyin-initials --text '中国'", "ZG"}}},
        {"pinyin-initials-lower", {{"pinyin-initials-lower --text '中国'", "zg"}}},
        {"pinyin-full", {{"pinyin-full --text '中国'", "each character with all its readings"}}},
        {"quwei", {{"quwei --text '啊'", "啊(1601)"}}},
        {"quwei-char", {{"quwei-char --text 1601", "啊"}}},
        {"zh-convert", {{"zh-convert --config s2twp --text '鼠标和软件'", "滑鼠和軟體 (Taiwan phrases)"},
                        {"zh-convert --config t2s --text '漢字'", "汉字"}}},
        {"to-halfwidth", {{"to-halfwidth --text 'ＡＢＣ１２３'", "ABC123"},
                          {"to-halfwidth --all-punctuation --text '你好，世界！'", "你好,世界!"}}},
        {"to-fullwidth", {{"to-fullwidth --text 'ABC 123'", "ＡＢＣ　１２３"}}},
        {"cny-words", {{"cny-words --text 1409.50", "壹仟肆佰零玖元伍角"}}},
        {"cny-number", {{"cny-number --text '壹仟肆佰零玖元伍角'", "1409.50"}}},
        {"fix-mojibake", {{"fix-mojibake --text '浣犲ソ'", "你好 (UTF-8 that was read as GBK)"},
                          {"fix-mojibake --list --text '浣犲ソ'", "every candidate with its score and chain"},
                          {"fix-mojibake --chain utf8-as-gbk --text '浣犲ソ'", "undo that chain only"}}},
        {"encrypt", {{"encrypt --cipher aes-128-cbc --key-hex 000102030405060708090a0b0c0d0e0f "
                      "--iv-hex 000102030405060708090a0b0c0d0e0f --text hello",
                      "AES-128-CBC with PKCS#7 padding, as Base64"},
                     {"encrypt --cipher aes256 --passphrase secret --text hello",
                      "as openssl enc -aes-256-cbc -md md5 -pass pass:secret -a"}}},
        {"decrypt", {{"decrypt --cipher aes-128-cbc --key-hex 000102030405060708090a0b0c0d0e0f "
                      "--iv-hex 000102030405060708090a0b0c0d0e0f --text Hf6DbfcOiTEKlwox+jNR/Q==",
                      "Base64 (or hex) back to the text"}}},
        {"hash", {{"hash --algorithm sm3 --text abc", "the SM3 digest in hex"},
                  {"hash --algorithm sha256 --output base64 --text abc", "SHA-256 as Base64"}}},
        {"hmac", {{"hmac --algorithm sha256 --key Jefe --text 'what do ya want for nothing?'", "HMAC-SHA256 in hex"}}},
        {"pinyin", {{"pinyin --text '重庆银行'", "chóng qìng yín háng"},
                    {"pinyin --tone numbers --annotate --text '长大'", "each character with its reading"},
                    {"pinyin --style zhuyin --text '中文'", "ㄓㄨㄥ ㄨㄣˊ"}}},
        {"detect", {{"detect notes.txt", "the encoding of one file, such as GBK"},
                    {"detect *.txt", "FILE: ENCODING (confidence) for each file"}}},
        {"to-utf8", {{"to-utf8 --dry-run *.txt", "say what would be converted"},
                     {"to-utf8 --backup .orig notes.txt", "convert in place, keeping the original as notes.txt.orig"},
                     {"to-utf8 < old.txt > new.txt", "standard input to standard output"}}},
    };
    return kExamples;
}

}  // namespace

std::span<const CommandExample> ExamplesOf(const Operation& operation) {
    const auto& all = AllExamples();
    const auto found = all.find(operation.name);
    if (found == all.end()) return {};
    return found->second;
}

}  // namespace marvessa::cli
