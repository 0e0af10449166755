/*
 * Checks AES text encryption to hex and back, in ECB mode, against OpenSSL and against fixed rules
 * for keys, line breaks and block filling. Text passes through three steps before encryption:
 * breaks become LF, the result becomes GBK bytes, and zero bytes fill the last block. Decryption
 * does not undo the first and last of these, so a round trip gives back the prepared text and not
 * always the input. The remaining tests fix which units of the key count and how bad hex is
 * reported.
 */
#include "ciphers/AesText.h"
#include "encodings/Gbk.h"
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

// The tab's line breaks written out the long way: CR LF, then LF CR, then a
// lone CR, each pass over the whole text.
std::u16string BreaksAsLf(std::u16string text) {
    // The order matters, since a pass for the lone CR run first would turn CR LF into two breaks.
    // Later passes also see what earlier ones wrote: CR LF CR becomes LF CR, which the second pass
    // reduces to a single LF.
    for (const std::u16string_view from : {u"\r\n", u"\n\r", u"\r"}) {
        std::u16string out;
        size_t start = 0;
        for (size_t found; (found = text.find(from, start)) != std::u16string::npos;
             start = found + from.size())
            out.append(text, start, found - start).append(u"\n");
        text = out.append(text, start);
    }
    return text;
}

TEST(AesText, EncryptGbkBytesLikeOpensslUnderTheZeroFilledAsciiKey) {
    // The fixed seed makes every run try the same texts and keys.
    std::mt19937 random(20190908);
    // CR and LF are both in the alphabet so that pairs in either order, and lone ones, turn up by
    // chance.
    const std::u16string alphabet = u"aZ9 ~\r\n中文字\u0E01";
    const std::pair<AesKeySize, const char*> sizes[] = {{AesKeySize::Key128, "AES-128-ECB"},
                                                        {AesKeySize::Key192, "AES-192-ECB"},
                                                        {AesKeySize::Key256, "AES-256-ECB"}};
    for (const auto& [size, name] : sizes) {
        // Relies on the enumerators counting 0, 1, 2, which gives 16, 24 and 32 bytes.
        const size_t keyBytes = 16 + 8 * static_cast<size_t>(size);
        for (int round = 0; round < 60; ++round) {
            // Lengths run from 0 to 39, so keys come out both shorter and longer than the 16 to 32
            // bytes used.
            std::u16string text(random() % 40, u' '), key(random() % 40, u' ');
            for (char16_t& unit : text) unit = alphabet[random() % alphabet.size()];
            for (char16_t& unit : key) unit = static_cast<char16_t>(0x20 + random() % 0x60);
            std::string rawKey(key.begin(), key.end());
            // Resizing cuts a long key and fills a short one with zero bytes, the same rule the
            // tested function is held to.
            rawKey.resize(keyBytes, '\0');
            // The false argument leaves an empty text without a block, so its ciphertext is empty
            // too.
            const std::string plain = testing::ZeroFilled(
                ToGbkText(BreaksAsLf(text)), 16, false);
            const std::string expected = testing::OpenSslEcb(name, rawKey, plain, true);
            ASSERT_EQ(TabEncrypt(text, key, size), BytesToHexText(expected))
                << name << " round " << round;
            // The comparison is with the prepared bytes, since LF breaks, the zero fill and any
            // replaced character stay in the decrypted text.
            ASSERT_EQ(TabDecrypt(TabEncrypt(text, key, size), key, size), FromGbkText(plain))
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
    // The seventeenth byte opens a second block, and the zero fill completes it.
    EXPECT_EQ(TabEncrypt(u"0123456789abcdefg", u"906718").size(), 64u);
    EXPECT_EQ(TabEncrypt(u"中华人民共和国万", u"906718").size(), 32u);  // 16 ANSI bytes
}

TEST(AesText, RoundTripTurnsBreaksIntoLfAndKeepsTheZeroFill) {
    // The sv literal below takes its length from the array, so the three U+0000 are compared as
    // well; a plain literal would end at the first of them.
    const std::u16string hex = TabEncrypt(u"第一行\r\n第二行", u"906718");
    using namespace std::string_view_literals;
    // 6 + 1 + 6 ANSI bytes: three zero bytes complete the block.
    EXPECT_EQ(TabDecrypt(hex, u"906718"), u"第一行\n第二行\0\0\0"sv);
    // Only the letters A to F change, to show that decryption reads hex digits in either case.
    std::u16string lower = hex;
    for (char16_t& unit : lower)
        if (unit >= u'A' && unit <= u'F') unit = static_cast<char16_t>(unit + 0x20);
    EXPECT_EQ(TabDecrypt(lower, u"906718"), TabDecrypt(hex, u"906718"));
}

TEST(AesText, DecryptionReportsBadHexAndPartialBlocks) {
    const std::u16string hex = TabEncrypt(u"text", u"906718");
    // Thirty digits are 15 bytes, one short of a block.
    EXPECT_THAT([&] { TabDecrypt(hex.substr(0, 30), u"906718"); },
                ThrowsMessage<AesError>(StrEq("Invalid buffer size for decryption")));
    // 31 digits are 16 bytes, the last digit alone being one.
    EXPECT_EQ(TabDecrypt(hex.substr(0, 31), u"906718"),
              TabDecrypt(hex.substr(0, 30) + u"0" + hex.substr(30, 1), u"906718"));
    // Digits are taken two at a time, so after 16 full pairs the CR LF forms a pair of its own,
    // which the message quotes after 0x.
    EXPECT_THAT([&] { TabDecrypt(hex + u"\r\n", u"906718"); },
                ThrowsMessage<ConversionError>(StrEq("'0x\r\n' is not a valid integer value")));
    // A space after the first pair shifts the pairing by one, so the space and the third digit are
    // read together.
    EXPECT_THAT(
        [&] { TabDecrypt(hex.substr(0, 2) + u" " + hex.substr(2), u"906718"); },
        ThrowsMessage<ConversionError>(StrEq("'0x " + std::string(1, static_cast<char>(hex[2])) +
                                             "' is not a valid integer value")));
}

}  // namespace
}  // namespace marvessa
