// The text forms of the standard ciphers and digests: how bytes are written
// and read as text, the charsets, and the messages. Expected values from
// PyCryptodome and Python's base64.
#include "ciphers/StandardCipherText.h"
#include "common/Errors.h"
#include "digests/StandardDigestText.h"
#include "encodings/BinaryText.h"
#include "tests/ciphers/BlockHelpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace marvessa {
namespace {

using testing::HexToBytes;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// Checks binary text in both directions, first through the encoder and decoder alone, then through
// the cipher and digest calls that take the same formats. This helper gives the decoder a whole
// text as one piece and collects the bytes in one string. The finish call must come last, since
// only the end of the text shows an odd hex digit or an incomplete Base64 group. A bad text leaves
// as an OperationError, which the tests match word for word.
std::string Decode(std::string_view text, BinaryTextInput input) {
    BinaryTextDecoder decoder(input, "the ciphertext");
    std::string bytes;
    decoder.decode(text, bytes);
    decoder.finish(bytes);
    return bytes;
}

TEST(BinaryText, WritesEachFormatInAnyPieces) {
    // Five bytes make one full Base64 group and a short one: fb ff 00 gives +/8A, and 10 83 gives
    // EIM plus one '='. The first two bytes also reach both characters that the URL alphabet
    // replaces, + and /.
    const std::string bytes = HexToBytes("fbff001083");
    const std::pair<BinaryTextFormat, std::u16string> cases[] = {
        {BinaryTextFormat::LowerHex, u"fbff001083"},
        {BinaryTextFormat::UpperHex, u"FBFF001083"},
        {BinaryTextFormat::Base64, u"+/8AEIM="},
        {BinaryTextFormat::Base64Url, u"-_8AEIM"},
    };
    for (const auto& [format, expected] : cases) {
        EXPECT_EQ(EncodeBinaryText(bytes, format), expected);
        // Splits the bytes into a head, one single byte and the rest, so a Base64 group of three
        // is broken at each possible place.
        for (size_t cut = 0; cut <= bytes.size(); ++cut) {
            BinaryTextEncoder encoder(format);
            std::u16string out;
            encoder.encode(std::string_view(bytes).substr(0, cut), out);
            encoder.encode(std::string_view(bytes).substr(cut, 1), out);
            // At the last cut, cut + 1 is 6 for 5 bytes, and substr throws for a start past the
            // end; min makes it an empty piece instead.
            encoder.encode(std::string_view(bytes).substr(std::min(cut + 1, bytes.size())), out);
            encoder.finish(out);
            EXPECT_EQ(out, expected);
        }
    }
}

// Values a piece leaves waiting make more bytes than the next piece has
// characters: every split reads the same bytes.
TEST(BinaryText, ReadsAnySplitAsTheWhole) {
    // Twenty bytes are 40 hex digits, or 28 Base64 characters ending in one '='.
    const std::string bytes = HexToBytes("fbff0010834142434445464748494a4b4c4d4e4f");
    for (const BinaryTextFormat format : {BinaryTextFormat::LowerHex, BinaryTextFormat::Base64}) {
        const std::u16string wide = EncodeBinaryText(bytes, format);
        // Both formats are plain ASCII, so narrowing each char16_t to a char loses nothing.
        const std::string text(wide.begin(), wide.end());
        for (size_t i = 0; i <= text.size(); ++i) {
            // Starting j at i allows empty pieces, which must change nothing.
            for (size_t j = i; j <= text.size(); ++j) {
                BinaryTextDecoder decoder(BinaryTextInput::Recognise, "the ciphertext");
                std::string out;
                decoder.decode(std::string_view(text).substr(0, i), out);
                decoder.decode(std::string_view(text).substr(i, j - i), out);
                decoder.decode(std::string_view(text).substr(j), out);
                decoder.finish(out);
                ASSERT_EQ(out, bytes) << text << " cut at " << i << " and " << j;
            }
        }
    }
}

TEST(BinaryText, ReadsHexAndBase64AndRecognisesThem) {
    const std::string bytes = HexToBytes("fbff001083");
    EXPECT_EQ(Decode("FB ff\r\n001083", BinaryTextInput::Hex), bytes);
    EXPECT_EQ(Decode("+/8A\nEIM=", BinaryTextInput::Base64), bytes);
    // The URL alphabet needs no mode of its own, and the missing '=' is accepted.
    EXPECT_EQ(Decode("-_8AEIM", BinaryTextInput::Base64), bytes);
    // Ten hex digits would also pass as unpadded Base64; when both fit, hex wins.
    EXPECT_EQ(Decode("fbff001083", BinaryTextInput::Recognise), bytes);
    EXPECT_EQ(Decode("+/8AEIM=", BinaryTextInput::Recognise), bytes);
    // Hex digits all through, but an odd number of them: Base64.
    EXPECT_EQ(Decode("abc", BinaryTextInput::Recognise), HexToBytes("69b7"));
    // Past the window the choice is made: a long hex text streams as hex.
    const std::string longHex(10000, 'a');
    // Two digits make one byte, so 10000 characters give 5000; read as Base64 they would give
    // 7500.
    EXPECT_EQ(Decode(longHex, BinaryTextInput::Recognise), std::string(5000, '\xaa'));

    // Positions in the messages count from 1, and an unprintable byte is shown by its value.
    const std::pair<const char*, const char*> bad[] = {
        {"0z", "the ciphertext is not hex: 'z' at character 2"},
        {"abc", "the ciphertext is not hex: it has an odd number of digits"},
        {"ab\x01", "the ciphertext is not hex: byte 0x01 at character 3"},
    };
    for (const auto& entry : bad)
        EXPECT_THAT([&] { Decode(entry.first, BinaryTextInput::Hex); },
                    ThrowsMessage<OperationError>(StrEq(entry.second)));
    EXPECT_THAT([] { Decode("AB=C", BinaryTextInput::Base64); },
                ThrowsMessage<OperationError>(StrEq("the ciphertext is not Base64: 'C' after '=' at character 4")));
    // Five characters are one group of four and one left over, whose 6 bits cannot fill a byte.
    EXPECT_THAT([] { Decode("ABCDE", BinaryTextInput::Base64); },
                ThrowsMessage<OperationError>(StrEq("the ciphertext is not Base64: its length does not make whole bytes")));
}

// What Java's Cipher.getInstance("AES/CBC/PKCS5Padding") gives for the key
// and IV taken as the bytes of these strings.
CipherParameters JavaCbc() {
    CipherParameters parameters;
    parameters.cipher = FindCipher("aes-128-cbc");
    // What Java calls PKCS5Padding is PKCS7 over AES's 16-byte blocks.
    parameters.padding = Padding::Pkcs7;
    parameters.key = "1234567890123456";
    parameters.iv = "abcdefghijklmnop";
    return parameters;
}

TEST(StandardCipherText, EncryptsTheTextsBytesInItsCharset) {
    // These five characters are 15 bytes in UTF-8, so one padding byte completes a single block.
    EXPECT_EQ(EncryptText(JavaCbc(), u"你好，世界", TextEncoding::Utf8, BinaryTextFormat::Base64),
              u"0f+KkdmjDjwmYpoDvA5prA==");
    // In GBK the same text is 10 bytes and takes six padding bytes, again one block: 32 hex
    // digits.
    EXPECT_EQ(EncryptText(JavaCbc(), u"你好，世界", TextEncoding::Gbk, BinaryTextFormat::LowerHex),
              u"47622ab2ad00894e1344022cb57f540f");
    EXPECT_EQ(DecryptText(JavaCbc(), u"0f+KkdmjDjwmYpoDvA5prA==", BinaryTextInput::Recognise, TextEncoding::Utf8),
              u"你好，世界");
    EXPECT_EQ(DecryptText(JavaCbc(), u"47622AB2AD00894E1344022CB57F540F", BinaryTextInput::Recognise,
                          TextEncoding::Gbk),
              u"你好，世界");
    EXPECT_THAT([] { EncryptText(JavaCbc(), u"한국어", TextEncoding::Gbk, BinaryTextFormat::Base64); },
                ThrowsMessage<OperationError>(StrEq("'한' cannot be written in GBK")));
    // GBK bytes read as UTF-8 are not text: said, not printed as garbage.
    EXPECT_THAT([] { DecryptText(JavaCbc(), u"47622ab2ad00894e1344022cb57f540f", BinaryTextInput::Hex,
                                 TextEncoding::Utf8); },
                ThrowsMessage<OperationError>(StrEq("the plaintext is not UTF-8 text: a wrong key, or another charset?")));
}

TEST(StandardDigestText, DigestsTheBytesTheTextStandsFor) {
    // One options object is changed step by step, so each digest depends on the settings left by
    // the steps before it.
    DigestTextOptions options;
    options.digest = FindDigest("sha256");
    EXPECT_EQ(DigestText(options, u"中文"), u"72726d8818f693066ceb69afa364218b692e62ea92b385782363780f47529c21");
    options.charset = TextEncoding::Gbk;
    EXPECT_EQ(DigestText(options, u"中文"), u"9485702c85d23d7480e5b7d215e75d3a4cb0196265a5959c718288255553eb23");
    options.charset = TextEncoding::Utf8;
    options.binaryInput = BinaryTextInput::Hex;
    options.output = BinaryTextFormat::Base64;
    // The hex digits are the GBK bytes of 中文, so this is the previous digest in Base64, although
    // the charset is UTF-8 again.
    EXPECT_EQ(DigestText(options, u"d6 d0 ce c4"), u"lIVwLIXSPXSA5bfSFeddOkywGWJlpZWccYKIJVVT6yM=");
    // Without the reset, 中文 would be read as hex digits rather than as characters.
    options.binaryInput.reset();
    options.output = BinaryTextFormat::LowerHex;
    options.hmacKey = "key";
    EXPECT_EQ(DigestText(options, u"中文"), u"cca018d4410ee005a70b767ef3660164fa5815b4cc8da1a391af17e338ee1cfe");
}

}  // namespace
}  // namespace marvessa
