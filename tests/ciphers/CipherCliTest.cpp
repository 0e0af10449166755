#include "common/Utf8.h"
#include "tests/cli/CliRun.h"

#include <gtest/gtest.h>

namespace marvessa::cli {
namespace {

std::string Utf8(std::u16string_view text) {
    return EncodeUtf8(text);
}

// The expected hex texts are OpenSSL's, over the GBK bytes zero-filled to
// whole blocks (CR LF turned into LF first for AES):
//   openssl enc -des-ecb -nopad -K <folded key> -provider legacy -provider default
//   openssl enc -aes-<bits>-ecb -nopad -K <ASCII key zero-filled to bits/8 bytes>
// "58026" folds to 0035383032360000, "k" to 006B000000000000.
TEST(CipherCli, DesCommandsRunTheTabsOperationsWithTheDefaultKey) {
    const std::string hex = "F46A6BFDE161711CFAB6074E9F5AEFE2";
    EXPECT_EQ(RunCliWith({"des-encrypt", "--text", Utf8(u"中文\r\ntext")}).out, hex + "\n");
    EXPECT_EQ(RunCliWith({"des-encrypt", "-n", "--key", "k"}, "abc").out, "567B435F02E63C5D");

    const CliRun back = RunCliWith({"des-decrypt", "--text", hex});
    EXPECT_EQ(back.status, kExitOk);
    EXPECT_EQ(back.out, Utf8(u"中文\r\ntext") + "\n");
    // Decryption reports nothing: a hex text with a line break is just empty.
    const CliRun bad = RunCliWith({"des-decrypt"}, hex + "\n");
    EXPECT_EQ(bad.status, kExitOk);
    EXPECT_EQ(bad.out, "\n");
}

TEST(CipherCli, AesCommandsRunTheTabsOperationsAtTheChosenKeySize) {
    const std::u16string text = u"第一行\r\n第二行";
    EXPECT_EQ(RunCliWith({"aes-encrypt", "--text", Utf8(text)}).out,
              "298C42BE8BF3AD44E319B59A836FAF47\n");
    EXPECT_EQ(RunCliWith({"aes-encrypt", "--key-size", "192", "--key", "k"}, Utf8(text)).out,
              "E2651B26F3C77AFADDEF9473F5772FC1\n");
    const CliRun hex = RunCliWith({"aes-encrypt", "-n", "--key-size=256"}, Utf8(text));
    EXPECT_EQ(hex.out, "ABA74FED109B2F0B04DD7344A270258B");

    // The zero fill comes back as U+0000: the command line shows all of it.
    const CliRun back = RunCliWith({"aes-decrypt", "--key-size", "256", "--text", hex.out});
    EXPECT_EQ(back.status, kExitOk);
    EXPECT_EQ(back.out, Utf8(u"第一行\n第二行") + std::string(3, '\0') + "\n");
}

TEST(CipherCli, AesDecryptReportsTransformErrorsOnStderrOnly) {
    const CliRun partial = RunCliWith({"aes-decrypt", "--text", std::string(30, 'A')});
    EXPECT_EQ(partial.status, kExitTransformError);
    EXPECT_EQ(partial.out, "");
    EXPECT_EQ(partial.err, "marvessa-cli: Invalid buffer size for decryption\n");

    const CliRun piece = RunCliWith({"aes-decrypt"}, std::string(32, 'A') + "\n");
    EXPECT_EQ(piece.status, kExitTransformError);
    EXPECT_EQ(piece.err, "marvessa-cli: '0x\n' is not a valid integer value\n");
}

}  // namespace
}  // namespace marvessa::cli
