/*
 * Checks DES over text at three levels: the folding of a text into an 8-byte key, the functions
 * that turn bytes into hex ciphertext and back, and the UTF-16 pair that works on GBK bytes. The
 * comparison with OpenSSL builds its key with the same DesKeyFromText that it tests beside, so a
 * folding mistake would agree with itself there; the table of worked keys and the fixed ciphertext
 * in the last test are what catch it. The random tests use fixed seeds, so a failing round can be
 * repeated.
 */
#include "ciphers/DesText.h"
#include "common/Hex.h"
#include "tests/ciphers/BlockHelpers.h"
#include "tests/support/OpenSslPeer.h"
#include "tests/support/RandomBytes.h"

#include <gtest/gtest.h>

#include <random>

namespace marvessa {
namespace {

// Random bytes of a random length up to maxLength.
std::string RandomBytesUpTo(std::mt19937& random, size_t maxLength) {
    // The + 1 makes maxLength itself reachable; a remainder of 0 gives the empty string, so
    // callers cover that case too.
    return testing::RandomBytes(random, random() % (maxLength + 1));
}

TEST(DesKeyFolding, AddsByteKIntoKeyByteKPlusOneModEight) {
    struct Row {
        const char* name;
        std::string_view text;
        DesKey key;
    };
    using namespace std::string_view_literals;
    // The sv suffix keeps the zero bytes inside the literals, where a plain C string would end at
    // the first. In the wrap row, bytes 0 and 8 both land in key byte 1: 0x80 + 0x80 = 0x100,
    // stored as 0. In the sixteenth-byte row, bytes 7 and 15 both land in key byte 0: 0x10 + 0x21
    // = 0x31.
    const Row rows[] = {
        {"empty", ""sv, {}},
        {"eight zero bytes", "\0\0\0\0\0\0\0\0"sv, {}},
        {"eight bytes rotate by one", "ABCDEFGH"sv, {'H', 'A', 'B', 'C', 'D', 'E', 'F', 'G'}},
        {"ninth byte adds to the first's",
         "ABCDEFGH\x01"sv,
         {'H', 'A' + 1, 'B', 'C', 'D', 'E', 'F', 'G'}},
        {"sums wrap modulo 256", "\x80\0\0\0\0\0\0\0\x80"sv, {}},
        {"sixteenth byte adds to the eighth's",
         "\0\0\0\0\0\0\0\x10\0\0\0\0\0\0\0\x21"sv,
         {0x31, 0, 0, 0, 0, 0, 0, 0}},
        {"default key 58026", "58026"sv, {0, '5', '8', '0', '2', '6', 0, 0}},
    };
    for (const auto& [name, text, key] : rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(DesKeyFromText(text), key);
    }
}

TEST(DesKeyFolding, ParityBitsDoNotChangeTheCiphertext) {
    const std::string key = "ABCDEFGH";
    std::string flipped = key;
    // The lowest bit of a DES key byte is parity and takes no part in the cipher. With exactly
    // eight characters nothing is summed in the folding, so the flipped bit stays the lowest one.
    for (char& byte : flipped) byte ^= 1;
    EXPECT_EQ(DesEncryptToHex("some text", key), DesEncryptToHex("some text", flipped));
    // 'I' differs from 'H' in the parity bit alone, but the ninth byte adds 2 to 'A' and gives
    // 'C', which changes a bit the cipher uses.
    EXPECT_NE(DesEncryptToHex("some text", key), DesEncryptToHex("some text",
                                                                 "ABCDEFGI"
                                                                 "\x02"));
}

TEST(DesEncryptToHex, AgreesWithOpenSslEcbUnderTheFoldedKey) {
    std::mt19937 random(20190908);
    for (int round = 0; round < 300; ++round) {
        const std::string plain = RandomBytesUpTo(random, 40);
        const std::string keyText = RandomBytesUpTo(random, 20);
        const DesKey key = DesKeyFromText(keyText);
        // The folded key may hold zero bytes, so it is passed with its length of 8 and not as a C
        // string.
        const std::string expected = BytesToHex(testing::OpenSslEcb(
            "DES-ECB", std::string_view(reinterpret_cast<const char*>(key.data()), 8),
            testing::ZeroFilled(plain, 8, true), true));
        ASSERT_EQ(DesEncryptToHex(plain, keyText), expected) << "round " << round;
    }
}

TEST(DesEncryptToHex, GivesSixteenUppercaseDigitsPerBlockAtLeastOne) {
    // Nine bytes need a second block, while 16 bytes fill two exactly and get no extra one: zero
    // filling, unlike PKCS#7, adds nothing to whole blocks.
    const std::pair<std::string, size_t> rows[] = {
        {"", 16}, {"12345678", 16}, {"123456789", 32}, {std::string(16, 'x'), 32}};
    for (const auto& [plain, digits] : rows) {
        const std::string hex = DesEncryptToHex(plain, "58026");
        EXPECT_EQ(hex.size(), digits) << plain;
        EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << hex;
    }
    // An empty text is the encryption of one zero block.
    EXPECT_EQ(DesEncryptToHex("", "k"), DesEncryptToHex(std::string(8, '\0'), "k"));
}

TEST(DesDecryptFromHex, RoundTripsTextWithTrailingSpacesAndBreaks) {
    std::mt19937 random(58026);
    for (int round = 0; round < 200; ++round) {
        std::string plain = RandomBytesUpTo(random, 40);
        // Decryption ends the text at its first zero byte, so a zero inside the plaintext would
        // make the result shorter than the input.
        std::erase(plain, '\0');
        const std::string keyText = RandomBytesUpTo(random, 12);
        ASSERT_EQ(DesDecryptFromHex(DesEncryptToHex(plain, keyText), keyText), plain);
    }
    EXPECT_EQ(DesDecryptFromHex(DesEncryptToHex("two\r\nlines \r\n", "k"), "k"),
              "two\r\nlines \r\n");
}

TEST(DesDecryptFromHex, ReadsPiecesOfOneOrTwoDigitsInEitherCase) {
    const std::string key = "58026";
    const std::string hex = DesEncryptToHex("abcdefghijk", key);
    std::string lower = hex;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(DesDecryptFromHex(lower, key), "abcdefghijk");

    // 3 bytes stand for a block whose other 5 bytes are zero; an odd last
    // digit is one byte of value 0 to 15.
    const std::string threeBytes = "A1B2C3";
    EXPECT_EQ(DesDecryptFromHex(threeBytes, key), DesDecryptFromHex("A1B2C30000000000", key));
    // The pieces are A1, B2 and C, and the lone C is read as 0x0C, not as 0xC0.
    EXPECT_EQ(DesDecryptFromHex("A1B2C", key), DesDecryptFromHex("A1B20C", key));
}

TEST(DesDecryptFromHex, CutsBeforeTheFirstZeroByte) {
    using namespace std::string_view_literals;
    // The 11 bytes fill two blocks, and the cut drops the whole second block as well as the rest
    // of the first.
    EXPECT_EQ(DesDecryptFromHex(DesEncryptToHex("ab\0cdefghij"sv, "k"), "k"), "ab");
    EXPECT_EQ(DesDecryptFromHex(DesEncryptToHex("\0abc"sv, "k"), "k"), "");
}

TEST(DesDecryptFromHex, AnyBadPieceOrEmptyTextGivesAnEmptyResult) {
    const std::string hex = DesEncryptToHex("plain text", "k");
    // The good digits around the bad piece are not decrypted in part. The sign and the 0x prefix
    // are here because common number parsers accept them.
    const std::string bad[] = {
        "",
        hex + "\r\n",
        hex + " ",
        " " + hex,
        hex.substr(0, 2) + " " + hex.substr(2),
        "+1" + hex,
        "0x" + hex,
        hex.substr(0, 5) + "G" + hex.substr(6),
        hex.substr(0, 4) + "\xD6\xD0" + hex.substr(4),  // a Chinese character in GBK
    };
    for (const std::string& text : bad) EXPECT_EQ(DesDecryptFromHex(text, "k"), "") << text;
}

TEST(DesText, EncryptsGbkBytesAndDecryptsBackToControlText) {
    // In GBK the key is nine bytes, C3 DC D4 BF 35 38 30 32 36, so the folding wraps: the last
    // byte joins the first in key byte 1, C3 + 36 = F9.
    const std::u16string key = u"密钥58026";
    // Two bytes per Chinese character: 4 characters = 8 bytes = one block,
    // OpenSSL's DES-ECB of the GBK bytes D6D0CEC4CEC4B1BE under the folded GBK
    // key bytes of "密钥58026":
    //   openssl enc -des-ecb -nopad -K 32F9DCD4BF353830 -provider legacy -provider default
    EXPECT_EQ(DesEncryptText(u"中文文本", key), u"8311F606C3B31A9E");

    const std::u16string text = u"第一行 \r\n第二行\r\n";
    EXPECT_EQ(DesDecryptText(DesEncryptText(text, key), key), text);
    // Thai has no code in GBK: it is encrypted as "?".
    EXPECT_EQ(DesDecryptText(DesEncryptText(u"a\u0E01b", key), key), u"a?b");
    // Line breaks inside the plaintext survive, but one appended to the hex itself makes the whole
    // result empty.
    EXPECT_EQ(DesDecryptText(DesEncryptText(text, key) + u"\r\n", key), u"");
}

}  // namespace
}  // namespace marvessa
