#include "ciphers/AesText.h"
#include "common/Ansi.h"
#include "common/Errors.h"
#include "common/Hex.h"
#include "tests/ciphers/BlockHelpers.h"
#include "tests/support/OpenSslPeer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace marvessa {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

std::u16string TabEncrypt(std::u16string_view text, std::u16string_view key,
                          AesKeySize size = AesKeySize::Key128) {
    return AesEncryptTextToHex(text, key, size);
}
std::u16string TabDecrypt(std::u16string_view hex, std::u16string_view key,
                          AesKeySize size = AesKeySize::Key128) {
    return AesDecryptHexToText(hex, key, size);
}

std::string Utf8Trace(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

TEST(NormalizeLineBreaks, FoldsEveryBreakToLfThenWritesTheStyle) {
    struct Row {
        std::u16string_view text;
        LineBreakStyle style;
        std::u16string_view expected;
    };
    using enum LineBreakStyle;
    const Row rows[] = {
        {u"no breaks", CrLf, u"no breaks"}, {u"", Lf, u""},
        {u"a\r\nb", Lf, u"a\nb"},           {u"a\rb\nc", Lf, u"a\nb\nc"},
        {u"a\r\n\rb", Lf, u"a\nb"},    // CR LF CR is one break
        {u"a\n\rb", Lf, u"a\nb"},      // LF CR is one break
        {u"a\n\r\nb", Lf, u"a\n\nb"},  // LF CR LF stays two
        {u"a\r\n\r\nb", Lf, u"a\n\nb"},     {u"a\nb\r", CrLf, u"a\r\nb\r\n"},
        {u"a\r\nb\n", Cr, u"a\rb\r"},       {u"\r\na\n\rb\r", Removed, u"ab"},
    };
    for (const auto& [text, style, expected] : rows)
        EXPECT_EQ(NormalizeLineBreaks(text, style), expected) << Utf8Trace(text);
}

TEST(HexTextToBytes, ReadsPairsAndALastSingleDigitInEitherCase) {
    EXPECT_EQ(HexTextToBytes(u""), "");
    EXPECT_EQ(HexTextToBytes(u"0aFf7"), "\x0A\xFF\x07");
}

TEST(HexTextToBytes, NamesTheFirstPieceThatIsNotHexWithItsPrefix) {
    const std::pair<std::u16string_view, const char*> rows[] = {
        {u"00\r\n", "'0x\r\n' is not a valid integer value"},
        {u"001 2", "'0x1 ' is not a valid integer value"},
        {u"00 1", "'0x 1' is not a valid integer value"},
        {u"0G", "'0x0G' is not a valid integer value"},
        {u"00A\r", "'0xA\r' is not a valid integer value"},
        {u"+1", "'0x+1' is not a valid integer value"},
        {u"0x12", "'0x0x' is not a valid integer value"},
        {u"中文", "'0x中文' is not a valid integer value"},
    };
    for (const auto& [text, message] : rows)
        EXPECT_THAT([&text = text] { HexTextToBytes(text); },
                    ThrowsMessage<ConversionError>(StrEq(message)))
            << Utf8Trace(text);
}

TEST(AesText, EncryptAnsiBytesLikeOpensslUnderTheZeroFilledAsciiKey) {
    std::mt19937 random(20190908);
    const std::u16string alphabet = u"aZ9 ~\r\n中文字\u0E01";
    const std::pair<AesKeySize, const char*> sizes[] = {{AesKeySize::Key128, "AES-128-ECB"},
                                                        {AesKeySize::Key192, "AES-192-ECB"},
                                                        {AesKeySize::Key256, "AES-256-ECB"}};
    for (const auto& [size, name] : sizes) {
        const size_t keyBytes = 16 + 8 * static_cast<size_t>(size);
        for (int round = 0; round < 60; ++round) {
            std::u16string text(random() % 40, u' '), key(random() % 40, u' ');
            for (char16_t& unit : text) unit = alphabet[random() % alphabet.size()];
            for (char16_t& unit : key) unit = static_cast<char16_t>(0x20 + random() % 0x60);
            std::string rawKey(key.begin(), key.end());
            rawKey.resize(keyBytes, '\0');
            const std::string plain = testing::ZeroFilled(
                ToAnsiText(NormalizeLineBreaks(text, LineBreakStyle::Lf)), 16, false);
            const std::string expected = testing::OpenSslEcb(name, rawKey, plain, true);
            ASSERT_EQ(TabEncrypt(text, key, size), BytesToHexText(expected))
                << name << " round " << round;
            ASSERT_EQ(TabDecrypt(TabEncrypt(text, key, size), key, size), FromAnsiText(plain))
                << name << " round " << round;
        }
    }
}

TEST(AesText, KeyIsTheFirstUnitsAsAsciiWithQuestionMarksForTheRest) {
    const std::u16string text = u"key rules";
    const std::u16string sameKeys[][2] = {
        {u"0123456789abcdef", u"0123456789abcdefIGNORED"},
        {u"密码", u"??"},
        {u"密码", u"é\u0E01"},
        {u"a\U0001F600", u"a??"},  // one "?" per UTF-16 unit
        {u"", std::u16string(16, u'\0')},
    };
    for (const auto& keys : sameKeys)
        EXPECT_EQ(TabEncrypt(text, keys[0]), TabEncrypt(text, keys[1])) << Utf8Trace(keys[1]);
    EXPECT_NE(TabEncrypt(text, u"906718"), TabEncrypt(text, u"906719"));
    // Only the 24th unit of a 192-bit key still counts.
    EXPECT_NE(TabEncrypt(text, std::u16string(23, u'k') + u"a", AesKeySize::Key192),
              TabEncrypt(text, std::u16string(23, u'k') + u"b", AesKeySize::Key192));
    // The key's line breaks are taken as they stand.
    EXPECT_NE(TabEncrypt(text, u"a\r\nb"), TabEncrypt(text, u"a\nb"));
}

TEST(AesText, GiveThirtyTwoDigitsPerBlockAndNothingForNothing) {
    EXPECT_EQ(TabEncrypt(u"", u"906718"), u"");
    EXPECT_EQ(TabDecrypt(u"", u"906718"), u"");
    EXPECT_EQ(TabEncrypt(u"0123456789abcdef", u"906718").size(), 32u);
    EXPECT_EQ(TabEncrypt(u"0123456789abcdefg", u"906718").size(), 64u);
    EXPECT_EQ(TabEncrypt(u"中华人民共和国万", u"906718").size(), 32u);  // 16 ANSI bytes
}

TEST(AesText, RoundTripTurnsBreaksIntoLfAndKeepsTheZeroFill) {
    const std::u16string hex = TabEncrypt(u"第一行\r\n第二行", u"906718");
    using namespace std::string_view_literals;
    // 6 + 1 + 6 ANSI bytes: three zero bytes complete the block.
    EXPECT_EQ(TabDecrypt(hex, u"906718"), u"第一行\n第二行\0\0\0"sv);
    std::u16string lower = hex;
    for (char16_t& unit : lower)
        if (unit >= u'A' && unit <= u'F') unit = static_cast<char16_t>(unit + 0x20);
    EXPECT_EQ(TabDecrypt(lower, u"906718"), TabDecrypt(hex, u"906718"));
}

TEST(AesText, DecryptionReportsBadHexAndPartialBlocks) {
    const std::u16string hex = TabEncrypt(u"text", u"906718");
    EXPECT_THAT([&] { TabDecrypt(hex.substr(0, 30), u"906718"); },
                ThrowsMessage<AesError>(StrEq("Invalid buffer size for decryption")));
    // 31 digits are 16 bytes, the last digit alone being one.
    EXPECT_EQ(TabDecrypt(hex.substr(0, 31), u"906718"),
              TabDecrypt(hex.substr(0, 30) + u"0" + hex.substr(30, 1), u"906718"));
    EXPECT_THAT([&] { TabDecrypt(hex + u"\r\n", u"906718"); },
                ThrowsMessage<ConversionError>(StrEq("'0x\r\n' is not a valid integer value")));
    EXPECT_THAT(
        [&] { TabDecrypt(hex.substr(0, 2) + u" " + hex.substr(2), u"906718"); },
        ThrowsMessage<ConversionError>(StrEq("'0x " + std::string(1, static_cast<char>(hex[2])) +
                                             "' is not a valid integer value")));
}

}  // namespace
}  // namespace marvessa
