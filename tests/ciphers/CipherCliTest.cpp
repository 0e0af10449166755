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

}  // namespace
}  // namespace marvessa::cli
