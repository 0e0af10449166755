/*
 * Keeps the usage examples of the command line in one table and hands them out by command name. A
 * lookup takes the name of an operation, finds its row and returns a view of the examples stored
 * there, so nothing is copied and the caller owns nothing. The command help and the examples
 * section of the manual both read their examples through it. The table is text only: no example is
 * run here, so a result quoted in a row has to be edited by hand when the command's behaviour
 * changes.
 */
#include "cli/CommandHelp.h"

#include <map>
#include <vector>

namespace marvessa::cli {
namespace {

using Examples = std::vector<CommandExample>;

// Builds the table on the first call and returns the same one afterwards, as a function-local
// static. That avoids any dependence on the order in which globals of other source files are set
// up, and the language makes the first call fit for several threads at once. The keys and texts
// are views of string literals, which last as long as the program, so a row must not be given a
// view of a temporary string.
const std::map<std::string_view, Examples>& AllExamples() {
    // In a row the outer braces hold the list and the inner pairs each hold one example, shown in
    // the order written. The arguments begin with the command name but not with the program name,
    // which the printing code adds: "md5 --text abc" comes out as "marvessa-cli md5 --text abc".
    // Results are worked out beforehand: the 16-character MD5 is characters 9 to 24 of the full
    // digest, so 90015098 3CD24FB0D6963F7D 28E17F72 gives 3cd24fb0d6963f7d in lower case. If two
    // rows had the same key, the map would keep the first and silently drop the second.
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
        {"keygen", {{"keygen --algorithm sm2", "an SM2 private key and its public key 04‖x‖y, in hex"},
                    {"keygen --algorithm rsa --bits 3072 --private-out key.pem --public-out key.pub.pem",
                     "an RSA key pair in PEM files, the private one with mode 0600"}}},
        {"pk-encrypt", {{"pk-encrypt --algorithm sm2 --public-key 0433c964d72770aea73e80da536a138d1719e1da9fc30a85aebdfd20bde018906bf6e6e4652b649e40b28fd68ff5dfc1539baeddf56fc6f78352c77a0b1be8d527 --text hello",
                        "C1C3C2 with 04, in hex (different every time)"},
                       {"pk-encrypt --algorithm rsa --rsa-padding oaep-sha256 --segment --public-key @key.pub.pem",
                        "standard input in pieces under RSA-OAEP-SHA256, as Base64"}}},
        {"pk-decrypt", {{"pk-decrypt --algorithm sm2 --private-key e1d7a444da01b85d6827e3dd9c57fbb5ed47dea8964414f873c17e3b37a09baf --text 0436dcccbed891d27645340333b8fc436748d1563d918a6657365411cac552b710549d0c7d19790c48a6c37153ac13bb0f080556f27129c0df3764cf5e1c2196cb62a66c546a110923b009b03dc2d9020418462ac4c7f4b446bdfde918b6e319abfd1c5ec8a1",
                        "hello, in whichever SM2 layout it came"},
                       {"pk-decrypt --algorithm sm2 --private-key e1d7a444da01b85d6827e3dd9c57fbb5ed47dea8964414f873c17e3b37a09baf --list-formats --text 0436dcccbed891d27645340333b8fc436748d1563d918a6657365411cac552b710549d0c7d19790c48a6c37153ac13bb0f080556f27129c0df3764cf5e1c2196cb62a66c546a110923b009b03dc2d9020418462ac4c7f4b446bdfde918b6e319abfd1c5ec8a1",
                        "c1c3c2 with 04"}}},
        {"sign", {{"sign --algorithm sm2 --private-key e1d7a444da01b85d6827e3dd9c57fbb5ed47dea8964414f873c17e3b37a09baf --text hello",
                  "SM3withSM2 under the user ID 1234567812345678, as DER in hex"},
                 {"sign --algorithm rsa --hash sha256 --private-key @key.pem",
                  "SHA256withRSA (RSA2) of standard input, as Base64"}}},
        {"verify", {{"verify --algorithm sm2 --public-key 0433c964d72770aea73e80da536a138d1719e1da9fc30a85aebdfd20bde018906bf6e6e4652b649e40b28fd68ff5dfc1539baeddf56fc6f78352c77a0b1be8d527 --signature 2f230e54bceabdb2f258ef3e135adf94acedc4d7ae53c1f20bf0261e606aaba327e15a05263f295e11bff640654aba5852dab5dc34c40181e155bb5af3cedd21 --text hello",
                    "OK (exit status 1 and the reason when it does not match)"}}},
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

// The returned span points into the vectors of the static table, which is const and is not changed
// after it is built, so a caller may keep the span for as long as ordinary code runs. The match is
// on the exact name, which means that renaming an operation without renaming its key here makes
// its examples disappear without any compile error.
std::span<const CommandExample> ExamplesOf(const Operation& operation) {
    // This has to stay a reference. A plain auto would copy the whole map into a local, and the
    // span returned below would point into vectors destroyed on return.
    const auto& all = AllExamples();
    const auto found = all.find(operation.name);
    // A command without a row is allowed and gives an empty span. The help then leaves out its
    // "Examples:" heading, and the manual writes no entry for the command. Using find rather than
    // indexing also matters because the map is const.
    if (found == all.end()) return {};
    return found->second;
}

}  // namespace marvessa::cli
