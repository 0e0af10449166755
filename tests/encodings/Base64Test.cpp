/*
 * Checks Base64 of text in both directions: encoding goes from UTF-16 through UTF-8 bytes to lines
 * of 76 characters, and decoding goes back while skipping what is outside the alphabet. Fixed
 * pairs cover the edge cases, and random texts are compared with OpenSSL's encoder, whose single
 * line OpenSslBase64 breaks up by the same rule, and then decoded again.
 */
#include "common/Errors.h"
#include "common/Utf8.h"
#include "encodings/Base64.h"
#include "tests/encodings/ExpectError.h"
#include "tests/encodings/RandomText.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

namespace marvessa {
namespace {

using testing_support::ExpectError;
using testing_support::RandomText;
using testing_support::Show;

struct Pair {
    std::u16string text;
    std::u16string base64;
};

TEST(Base64EncodeText, EncodesTheUtf8BytesInMimeLines) {
    std::u16string fullLine;
    // "YWFh" is the Base64 of "aaa", so 19 of them are the 76 characters that 57 bytes of "a"
    // give. A full line gets its break even when nothing follows; a 58th byte starts the next line
    // as "YQ==".
    for (int i = 0; i < 19; ++i) fullLine += u"YWFh";
    const Pair cases[] = {
        {u"", u""},
        {u"abc", u"YWJj"},
        {u"a", u"YQ=="},
        {u"ab", u"YWI="},
        {u"\u4e2d\u6587", u"5Lit5paH"},
        {u"a\r\nb", u"YQ0KYg=="},
        {u"\U0001F600", u"8J+YgA=="},
        {std::u16string(1, 0xD83D), u"77+9"},  // a lone surrogate is U+FFFD
        {std::u16string(57, u'a'), fullLine + u"\r\n"},
        {std::u16string(58, u'a'), fullLine + u"\r\nYQ=="},
        {std::u16string(114, u'a'), fullLine + u"\r\n" + fullLine + u"\r\n"},
    };
    for (const auto& [text, base64] : cases) {
        SCOPED_TRACE(Show(text));
        EXPECT_EQ(Show(Base64EncodeText(text)), Show(base64));
    }
}

TEST(Base64DecodeText, SkipsEverythingOutsideTheAlphabet) {
    // Leftover bits that make no whole byte are dropped: "Y" holds 6 bits and gives nothing, "YQ"
    // holds 12 and gives one byte. In "YQ==YQ==" the padding is skipped, so the four letters form
    // one group and decode to 61 06 10.
    const Pair cases[] = {
        {u"", u""},
        {u"5Lit5paH", u"\u4e2d\u6587"},
        {u"5L it5p aH", u"\u4e2d\u6587"},
        {u"5Li\r\nt5p\r\naH\r\n", u"\u4e2d\u6587"},
        {u"5Lit\u4e2d5p-a_H", u"\u4e2d\u6587"},  // Chinese, "-" and "_" are skipped
        {u"YQ", u"a"},
        {u"YWJjZA", u"abcd"},
        {u"Y", u""},
        {u"YQ==YQ==", u"a\u0006\u0010"},  // "=" does not end the stream
        {u"YQpi", u"a\nb"},
        {u"YQBi", std::u16string(u"a\0b", 3)},
        {u"77u/", u"\uFEFF"},  // a byte-order mark is kept
        {u"8J+YgA==", u"\U0001F600"},
    };
    for (const auto& [base64, text] : cases) {
        SCOPED_TRACE(Show(base64));
        EXPECT_EQ(Base64DecodeText(base64), text);
    }
}

TEST(Base64DecodeText, RejectsBytesThatAreNotUtf8) {
    // The bytes are D6 D0, a lone 80, and ED A0 80, which is a surrogate in UTF-8 form.
    for (const std::u16string base64 : {u"1tA=", u"gA==", u"7aCA"}) {
        SCOPED_TRACE(Show(base64));
        ExpectError<EncodingError>([&] { Base64DecodeText(base64); }, kNoMappingMessage);
    }
}

// OpenSSL's unwrapped Base64, broken into our lines: a break after every 76
// characters of complete groups, none after the padded final group.
std::u16string OpenSslBase64(const std::string& bytes) {
    // EVP_EncodeBlock also writes a closing zero, hence the extra byte; the length it returns
    // leaves that out.
    std::string plain(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(plain.data()),
                                       reinterpret_cast<const unsigned char*>(bytes.data()),
                                       static_cast<int>(bytes.size()));
    plain.resize(static_cast<size_t>(length));
    // Counts only groups of three whole bytes. 56 bytes give 76 characters too, but the last group
    // is padded, so completeChars is 72 and no break follows.
    const size_t completeChars = bytes.size() / 3 * 4;
    std::u16string wrapped;
    size_t pos = 0;
    for (; pos + 76 <= completeChars; pos += 76) {
        wrapped.append(plain.begin() + pos, plain.begin() + pos + 76);
        wrapped += u"\r\n";
    }
    wrapped.append(plain.begin() + pos, plain.end());
    return wrapped;
}

TEST(Base64EncodeText, AgreesWithOpenSslAndDecodesBack) {
    RandomText random(4648);
    for (int round = 0; round < 400; ++round) {
        const std::u16string text = random.Next(round < 200 ? 40 : 400);
        SCOPED_TRACE(Show(text));
        const std::u16string encoded = Base64EncodeText(text);
        ASSERT_EQ(Show(encoded), Show(OpenSslBase64(EncodeUtf8(text))));
        // The round trip holds only for text without lone surrogates, since those encode as
        // U+FFFD.
        ASSERT_EQ(Base64DecodeText(encoded), text);
    }
}

}  // namespace
}  // namespace marvessa
