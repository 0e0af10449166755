#include "encodings/Gbk.h"
#include "common/Hex.h"
#include "digests/DigestText.h"
#include "tests/support/OpenSslPeer.h"
#include "text/AsciiCase.h"

#include <gtest/gtest.h>

#include <string>

namespace marvessa {
namespace {

using testing::OpenSslDigest;

TEST(Sha1Text, MatchesTheFips180VectorsOnAsciiText) {
    struct Row {
        const char* name;
        std::u16string message;
        std::u16string_view hex;
    };
    const Row rows[] = {
        // FIPS 180-1 appendices A, B and C (RFC 3174 section 7.3, tests 1 to 3).
        {"448 bits", u"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         u"84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {"a million a", std::u16string(1'000'000, u'a'), u"34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
        // RFC 3174 section 7.3, test 4: "01234567" eight times, ten times over.
        {"01234567 x 80",
         [] {
             std::u16string s;
             for (int i = 0; i < 80; ++i) s += u"01234567";
             return s;
         }(),
         u"DEA356A2CDDD90C7A7ECEDC5EBB563934F460452"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Sha1OfText(row.message), row.hex);
    }
}

TEST(Sha1Text, ShowsTheTabsTwoFormsOfTheGbkBytes) {
    struct Row {
        const char* name;
        std::u16string_view text;
        std::u16string_view upper;
    };
    const Row rows[] = {
        {"empty", u"", u"DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        {"abc", u"abc", u"A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"zhong guo", u"\u4e2d\u56fd", u"AFE49B0708A2735778D679F56A8F8CEF993D702D"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Sha1OfText(row.text), row.upper);
        EXPECT_EQ(Sha1OfText(row.text, {.lowerCase = true}), AsciiLowerCase(row.upper));
    }
}

// 27 characters of two bytes and one "a" make 55 bytes, and 28 characters make 56. Counting UTF-16
// units (28 in both) or UTF-8 bytes (82 and 84) would put the message length elsewhere and change
// the digest.
TEST(Sha1Text, CountsEachChineseCharacterAsTwoBytes) {
    // 55 bytes end in one block; 56 push the length into a second one.
    const std::u16string fiftyFiveBytes = std::u16string(27, u'\u4e2d') + u"a";
    const std::u16string fiftySixBytes(28, u'\u4e2d');
    for (const std::u16string& text : {fiftyFiveBytes, fiftySixBytes}) {
        const std::string ansi = ToGbkText(text);
        SCOPED_TRACE(ansi.size());
        EXPECT_EQ(Sha1OfText(text), BytesToHexText(OpenSslDigest("SHA1", ansi)));
    }
    // Confirms that the text really has the length the case depends on.
    EXPECT_EQ(ToGbkText(fiftySixBytes).size(), 56u);
}

TEST(Sha1Text, CountsCharactersCutByTheEndOfAPiece) {
    // The digest takes the UTF-8 bytes 8,192 at a time: characters of two,
    // three and four bytes (a surrogate pair, one "?") across that point, and
    // lone surrogates (one "?" each) anywhere.
    const std::u16string others[] = {u"\u00e9", u"\u4e2d", u"\U0001F600", std::u16string{0xD800},
                                     std::u16string{0xDC00}};
    // The expected bytes come from converting the whole text at once, so a character split at the
    // cut must give the same GBK bytes as an unsplit one. Runs of 8,186 to 8,192 move both copies
    // of `other` up to and over the cut.
    for (std::size_t run = 8186; run <= 8192; ++run)
        for (const std::u16string& other : others) {
            const std::u16string text = std::u16string(run, u'x') + other + u"yz" + other;
            SCOPED_TRACE(run);
            EXPECT_EQ(Sha1OfText(text), BytesToHexText(OpenSslDigest("SHA1", ToGbkText(text))));
        }
}

}  // namespace
}  // namespace marvessa
