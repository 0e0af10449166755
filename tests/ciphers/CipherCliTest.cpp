#include "ciphers/AesTextOperations.h"
#include "ciphers/Unit_DESCrypt.h"
#include "common/Utf8.h"
#include "tests/cli/CliRun.h"

#include <gtest/gtest.h>

namespace marvessa::cli {
namespace {

std::string Utf8(std::u16string_view text) {
    return EncodeUtf8(text);
}

TEST(CipherCli, DesCommandsRunTheTabsOperationsWithTheDefaultKey) {
    const std::u16string hex = DesEncryptText(u"中文\r\ntext", u"58026");
    EXPECT_EQ(RunCliWith({"des-encrypt", "--text", Utf8(u"中文\r\ntext")}).out, Utf8(hex) + "\n");
    EXPECT_EQ(RunCliWith({"des-encrypt", "-n", "--key", "k"}, "abc").out,
              Utf8(DesEncryptText(u"abc", u"k")));

    const CliRun back = RunCliWith({"des-decrypt", "--text", Utf8(hex)});
    EXPECT_EQ(back.status, kExitOk);
    EXPECT_EQ(back.out, Utf8(u"中文\r\ntext") + "\n");
    // Decryption reports nothing: a hex text with a line break is just empty.
    const CliRun bad = RunCliWith({"des-decrypt"}, Utf8(hex) + "\n");
    EXPECT_EQ(bad.status, kExitOk);
    EXPECT_EQ(bad.out, "\n");
}

TEST(CipherCli, AesCommandsRunTheTabsOperationsAtTheChosenKeySize) {
    const std::u16string text = u"第一行\r\n第二行";
    const auto expected = [&](std::u16string_view key, AesKeySize size) {
        return Utf8(AesEncryptTextToHex(text, key, size, true, LineBreakStyle::Lf, false,
                                        LineBreakStyle::CrLf)) +
               "\n";
    };
    EXPECT_EQ(RunCliWith({"aes-encrypt", "--text", Utf8(text)}).out,
              expected(u"906718", AesKeySize::Key128));
    EXPECT_EQ(RunCliWith({"aes-encrypt", "--key-size", "192", "--key", "k"}, Utf8(text)).out,
              expected(u"k", AesKeySize::Key192));
    const CliRun hex = RunCliWith({"aes-encrypt", "-n", "--key-size=256"}, Utf8(text));
    EXPECT_EQ(hex.out + "\n", expected(u"906718", AesKeySize::Key256));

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

    EXPECT_EQ(RunCliWith({"aes-encrypt", "--key-size", "64"}).status, kExitUsage);
    EXPECT_EQ(RunCliWith({"des-encrypt", "--key-size", "128"}).status, kExitUsage);
}

}  // namespace
}  // namespace marvessa::cli
