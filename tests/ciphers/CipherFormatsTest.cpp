// Our own code around the library: paddings, key formats and the
// passphrase format, against cases checked by hand (and, for the passphrase,
// against PyCryptodome and `openssl enc -S`, noted with each).

#include "ciphers/BlockPadding.h"
#include "ciphers/CipherStream.h"
#include "ciphers/KeyMaterial.h"
#include "ciphers/PassphraseKey.h"
#include "common/Errors.h"
#include "common/Hex.h"
#include "tests/ciphers/BlockHelpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace marvessa {
namespace {

using testing::HexToBytes;
using ::testing::ElementsAre;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Lower case, to match the expected values as openssl prints them. The cast to unsigned char is
// needed because std::tolower is undefined for negative values.
std::string Hex(std::string_view bytes) {
    std::string hex = BytesToHex(bytes);
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

struct PaddingCase {
    Padding padding;
    size_t length;
    const char* added;  // hex; "??" for a random byte
};

// Pkcs7, X923 and Iso7816 add a full block when the data already ends on a boundary, so that there
// is always something to remove; Zero and None add nothing then.
TEST(BlockPadding, AddsWhatEachStandardSays) {
    const PaddingCase cases[] = {
        {Padding::Pkcs7, 13, "030303"},
        {Padding::Pkcs7, 16, "10101010101010101010101010101010"},
        {Padding::Pkcs7, 5, "030303"},  // 8-byte blocks below
        {Padding::Zero, 13, "000000"},
        {Padding::Zero, 16, ""},
        {Padding::Zero, 0, ""},
        {Padding::X923, 13, "000003"},
        {Padding::X923, 0, "00000000000000000000000000000010"},
        {Padding::Iso7816, 13, "800000"},
        {Padding::Iso7816, 15, "80"},
        {Padding::None, 32, ""},
    };
    for (const PaddingCase& c : cases) {
        SCOPED_TRACE(std::string(PaddingName(c.padding)) + " " + std::to_string(c.length));
        std::string out;
        // Only the length of the data is passed, so out holds nothing but the padding. Length 5
        // marks the case with 8-byte blocks: 8 - 5 = 3 bytes of 0x03.
        AppendPadding(c.padding, c.length, c.length == 5 ? 8 : 16, out);
        EXPECT_EQ(Hex(out), c.added);
    }
    std::string random;
    AppendPadding(Padding::Iso10126, 10, 16, random);
    // Of the six bytes, five are random and only the last, the count, can be checked.
    ASSERT_EQ(random.size(), 6u);
    EXPECT_EQ(random.back(), '\x06');
}

TEST(BlockPadding, RemovesItAndSaysWhichCheckFailed) {
    const std::string message = "0123456789";
    // Six padding bytes in a 16-byte block leave a length of 10.
    EXPECT_EQ(UnpaddedLength(Padding::Pkcs7, message + "\x06\x06\x06\x06\x06\x06"), 10u);
    EXPECT_EQ(UnpaddedLength(Padding::X923, message + std::string(5, '\0') + "\x06"), 10u);
    // BouncyCastle's X9.23 fills with random bytes: only the count is read.
    EXPECT_EQ(UnpaddedLength(Padding::X923, message + "\x9c\x01\xf3\x44\x27\x06"), 10u);
    EXPECT_EQ(UnpaddedLength(Padding::Iso7816, message + "\x80" + std::string(5, '\0')), 10u);
    EXPECT_EQ(UnpaddedLength(Padding::Iso10126, message + "ab\x11\x22\x33\x06"), 10u);
    // This works because the message ends in a nonzero byte; zero padding cannot be told from
    // zeros that belong to the data.
    EXPECT_EQ(UnpaddedLength(Padding::Zero, message + std::string(6, '\0')), 10u);
    // Nothing is removed, so the whole block counts as message.
    EXPECT_EQ(UnpaddedLength(Padding::None, message + "abcdef"), 16u);

    struct Bad {
        Padding padding;
        std::string block;
        const char* message;
    };
    // Bytes are numbered from 1 within the last block. In the third case the final byte asks for
    // three bytes of 0x03, which are bytes 14 to 16, and byte 14 is 0x04; the 0x04 at byte 13 lies
    // outside the padding and is not looked at.
    const Bad bad[] = {
        {Padding::Pkcs7, message + std::string("abcde\0", 6), "pkcs7 padding: the last byte is 0x00; it must be 1 to 16"},
        {Padding::Pkcs7, message + "abcde\x11", "pkcs7 padding: the last byte is 0x11; it must be 1 to 16"},
        {Padding::Pkcs7, message + "\x03\x03\x04\x04\x03\x03",
         "pkcs7 padding: the last 3 bytes must all be 0x03; byte 14 of the last block is 0x04"},
        {Padding::Iso7816, message + "\x81" + std::string(5, '\0'),
         "iso7816 padding: the byte before the trailing zeros is 0x81; it must be the 0x80 marker"},
        {Padding::Iso7816, std::string(16, '\0'),
         "iso7816 padding: the last block is all zeros; it must hold a 0x80 marker"},
    };
    // Each message ends with the same hint, since a wrong key or iv shows itself in just this way.
    for (const Bad& b : bad)
        EXPECT_THAT([&] { UnpaddedLength(b.padding, b.block); },
                    ThrowsMessage<OperationError>(StrEq(std::string(b.message) +
                                                        " (wrong key or iv, or another padding?)")));
}

TEST(BlockPadding, ListsThePaddingsABlockSatisfies) {
    // The final 0x06 is a valid count for the three paddings that store one. Zero and None accept
    // any block, and Iso7816 is absent because there is no 0x80 marker.
    EXPECT_THAT(PaddingsSatisfiedBy("0123456789\x06\x06\x06\x06\x06\x06"),
                ElementsAre(Padding::Pkcs7, Padding::Zero, Padding::X923, Padding::Iso10126, Padding::None));
    EXPECT_THAT(PaddingsSatisfiedBy(std::string("0123456789abcde\x01")),
                ElementsAre(Padding::Pkcs7, Padding::Zero, Padding::X923, Padding::Iso10126, Padding::None));
    // A final zero byte is not a valid count, which rules out Pkcs7, X923 and Iso10126, while the
    // marker before the zeros brings in Iso7816.
    EXPECT_THAT(PaddingsSatisfiedBy(std::string("0123456789\x80\0\0\0\0\0", 16)),
                ElementsAre(Padding::Zero, Padding::Iso7816, Padding::None));
    // Every padding but Zero and None adds at least one byte, so empty data cannot carry it.
    EXPECT_THAT(PaddingsSatisfiedBy(""), ElementsAre(Padding::Zero, Padding::None));
}

TEST(KeyMaterial, ReadsEachFormat) {
    // The same characters give different key bytes in each encoding: three per Chinese character
    // in UTF-8, two in GBK on the next line.
    EXPECT_EQ(DecodeKeyMaterial(u"密钥key", KeyFormat::Utf8Text, "key"), "\xe5\xaf\x86\xe9\x92\xa5key");
    EXPECT_EQ(DecodeKeyMaterial(u"密钥key", KeyFormat::GbkText, "key"), "\xc3\xdc\xd4\xbfkey");
    // Spaces and line breaks between digits are skipped, and both cases are read. The explicit
    // length keeps the leading zero byte.
    EXPECT_EQ(DecodeKeyMaterial(u"00 ff\nAb", KeyFormat::Hex, "key"), std::string("\x00\xff\xab", 3));
    EXPECT_EQ(DecodeKeyMaterial(u"/+8=", KeyFormat::Base64, "iv"), "\xff\xef");
    // The URL-safe alphabet, without the closing equals sign, gives the same two bytes as the
    // standard form above.
    EXPECT_EQ(DecodeKeyMaterial(u"_-8", KeyFormat::Base64, "iv"), "\xff\xef");
    EXPECT_EQ(DecodeKeyMaterial(u"YWJjZA==", KeyFormat::Base64, "iv"), "abcd");
}

TEST(KeyMaterial, BadMaterialAndWrongLengthsAreNamed) {
    const auto fails = [](std::u16string_view text, KeyFormat format, const char* message) {
        EXPECT_THAT([&] { DecodeKeyMaterial(text, format, "key"); },
                    ThrowsMessage<OperationError>(StrEq(message)));
    };
    fails(u"0g", KeyFormat::Hex, "key hex: 'g' is not a hex digit");
    fails(u"abc", KeyFormat::Hex, "key hex has an odd number of digits");
    fails(u"YWJj*A==", KeyFormat::Base64, "key is not valid Base64");
    // One Base64 digit carries 6 bits, too few for a byte.
    fails(u"Y", KeyFormat::Base64, "key is not valid Base64");
    // The character is refused instead of becoming a question mark, which would quietly give
    // another key.
    fails(u"😀key", KeyFormat::GbkText, "key has characters that GBK cannot encode");
    EXPECT_THAT([] { CheckMaterialLength("key", 5, 16, "aes-128"); },
                ThrowsMessage<OperationError>(StrEq("key is 5 bytes; aes-128 needs 16")));
    EXPECT_THAT([] { CheckMaterialLength("iv", 1, 8, "des-cbc"); },
                ThrowsMessage<OperationError>(StrEq("iv is 1 byte; des-cbc needs 8")));
    // A short key is filled with zero bytes, but a long one is an error and is not cut.
    EXPECT_EQ(ZeroFilledKey("abc", 8, "des"), std::string("abc\0\0\0\0\0", 8));
    EXPECT_THAT([] { ZeroFilledKey("0123456789", 8, "des"); },
                ThrowsMessage<OperationError>(StrEq("key is 10 bytes; des needs 8")));
}

// Checked against PyCryptodome (MD5 chain and PBKDF2 written out there) and
// against `openssl enc -aes-256-cbc -S 0102030405060708 -pass pass:password`
// with -md md5 and with -pbkdf2, which print the same ciphertext.
TEST(PassphraseKey, MatchesOpenSslEncAndCryptoJs) {
    const std::string salt = HexToBytes("0102030405060708");
    // The default method is the MD5 chain: key and iv together take 48 bytes, which are three
    // digests of 16, the first two for the key and the third for the iv.
    const DerivedKey md5 = DeriveKey({}, "password", salt, 32, 16);
    EXPECT_EQ(Hex(md5.key), "e7b0971e52ca5cc8d0539fb3412f6316f7ba2e6ee293d9f3457b99436b51ce02");
    EXPECT_EQ(Hex(md5.iv), "8d450e2ed75a84a923d4eac9fe49226b");
    const DerivedKey pbkdf2 = DeriveKey({.method = KeyDerivationMethod::Pbkdf2}, "password", salt, 32, 16);
    EXPECT_EQ(Hex(pbkdf2.key), "f550f3f36ca07658588cbea7d3b646c64080f8e5384c695db2f79e46195168b8");
    EXPECT_EQ(Hex(pbkdf2.iv), "b660854e36be6d9e7afd642db034050e");

    CipherParameters parameters;
    parameters.cipher = FindCipher("aes-256-cbc");
    parameters.padding = Padding::Pkcs7;
    parameters.passphrase = "password";
    parameters.salt = salt;
    // The result is the 8-byte "Salted__" mark, the 8-byte salt and one block: the text is 6 + 7 =
    // 13 bytes in UTF-8, and padding brings it to 16.
    const std::string sealed = EncryptBytes(parameters, "你好, world");
    EXPECT_EQ(Hex(sealed), "53616c7465645f5f0102030405060708f64e434fcba49cf5b49aba713433f7b9");
    parameters.salt.clear();  // decryption reads it from the header
    EXPECT_EQ(DecryptBytes(parameters, sealed), "你好, world");
    // The header carries the salt but not the method, so the caller has to set the derivation that
    // was used to encrypt.
    parameters.derivation = {.method = KeyDerivationMethod::Pbkdf2};
    EXPECT_EQ(DecryptBytes(parameters, HexToBytes("53616c7465645f5f0102030405060708"
                                                  "cc1e9545f3e25c53b4d0de5965391501")),
              "你好, world");
    // A random salt each time, so the same text gives another ciphertext.
    EXPECT_NE(EncryptBytes(parameters, "x"), EncryptBytes(parameters, "x"));
    // The input is 40 bytes, long enough for header and data, so only the changed eighth character
    // can be the reason for the error.
    EXPECT_THAT([&] { DecryptBytes(parameters, "Salted_!0123456789abcdef0123456789abcdef"); },
                ThrowsMessage<OperationError>(StrEq(
                    "the ciphertext does not start with \"Salted__\": it was not made with a passphrase")));
    // The mark is right but no salt follows it, so the length is what gets reported.
    EXPECT_THAT([&] { DecryptBytes(parameters, "Salted__"); },
                ThrowsMessage<OperationError>(
                    StrEq("the ciphertext is 8 bytes, too short for the 16-byte \"Salted__\" header")));
}

}  // namespace
}  // namespace marvessa
