/*
 * Checks the MD4 and MD5 hex texts against the published RFC values and against OpenSSL run on the
 * same bytes. Both digests take one byte per UTF-16 unit, with a question mark for anything above
 * U+007F, and `SevenBitBytes` restates that rule so that the expected bytes do not come from the
 * code under test. `DigestOfText` picks the function for an `Algorithm`, which lets the tests run
 * the same cases over both. The last tests cover the output forms: upper or lower case, 32
 * characters or the middle 16.
 */
#include "common/Hex.h"
#include "digests/DigestText.h"
#include "tests/support/OpenSslPeer.h"
#include "tests/support/RandomBytes.h"
#include "text/AsciiCase.h"

#include <gtest/gtest.h>

#include <random>

namespace marvessa {
namespace {

using testing::OpenSslDigest;
using testing::RandomBytes;

enum class Algorithm { Md4, Md5 };

constexpr Algorithm kBoth[] = {Algorithm::Md4, Algorithm::Md5};

// The result is also the algorithm name handed to `OpenSslDigest`, not just a label for traces.
const char* NameOf(Algorithm algorithm) {
    return algorithm == Algorithm::Md4 ? "MD4" : "MD5";
}

// The bytes the two digests take for a text, one per UTF-16 unit, written out
// here as the rule states it.
std::string SevenBitBytes(std::u16string_view text) {
    // Works by unit and not by character, so a surrogate pair such as U+1F600 adds two question
    // marks. U+007F is still kept as it is.
    std::string bytes;
    for (const char16_t unit : text) bytes += unit < 0x80 ? static_cast<char>(unit) : '?';
    return bytes;
}

// The default `form` gives all 32 characters in upper case.
std::u16string DigestOfText(Algorithm algorithm, std::u16string_view text,
                            DigestTextForm form = {}) {
    return algorithm == Algorithm::Md4 ? Md4OfText(text, form) : Md5OfText(text, form);
}

// The views do not own their text; the rows below point at literals and constants that live as
// long as the program.
struct Vector {
    const char* name;
    Algorithm algorithm;
    std::u16string_view text;
    std::u16string_view hex;
};

constexpr std::u16string_view kAlphabet = u"abcdefghijklmnopqrstuvwxyz";
constexpr std::u16string_view kAlphanumeric =
    u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::u16string_view kDigits80 =
    u"12345678901234567890123456789012345678901234567890123456789012345678901234567890";

// The test suites of RFC 1321 and RFC 1320, appendix A.5.
const Vector kRfcSuites[] = {
    {"md5 empty", Algorithm::Md5, u"", u"D41D8CD98F00B204E9800998ECF8427E"},
    {"md5 a", Algorithm::Md5, u"a", u"0CC175B9C0F1B6A831C399E269772661"},
    {"md5 abc", Algorithm::Md5, u"abc", u"900150983CD24FB0D6963F7D28E17F72"},
    {"md5 message digest", Algorithm::Md5, u"message digest", u"F96B697D7CB7938D525A2F31AAF161D0"},
    {"md5 alphabet", Algorithm::Md5, kAlphabet, u"C3FCD3D76192E4007DFB496CCA67E13B"},
    {"md5 alphanumeric", Algorithm::Md5, kAlphanumeric, u"D174AB98D277D9F5A5611C2C9F419D9F"},
    {"md5 80 digits", Algorithm::Md5, kDigits80, u"57EDF4A22BE3C955AC49DA2E2107B67A"},
    {"md4 empty", Algorithm::Md4, u"", u"31D6CFE0D16AE931B73C59D7E0C089C0"},
    {"md4 a", Algorithm::Md4, u"a", u"BDE52CB31DE33E46245E05FBDBD6FB24"},
    {"md4 abc", Algorithm::Md4, u"abc", u"A448017AAF21D8525FC10AE87AA6729D"},
    {"md4 message digest", Algorithm::Md4, u"message digest", u"D9130A8164549FE818874806E1C7014B"},
    {"md4 alphabet", Algorithm::Md4, kAlphabet, u"D79E1C308AA5BBCDEEA8ED63DF412DA9"},
    {"md4 alphanumeric", Algorithm::Md4, kAlphanumeric, u"043F8582F241DB351CE627E153E7F0E4"},
    {"md4 80 digits", Algorithm::Md4, kDigits80, u"E33B4DDC9C38F2199C3E7B164FCC0536"},
};

TEST(MessageDigest, MatchesTheRfcTestSuites) {
    for (const Vector& vector : kRfcSuites) {
        SCOPED_TRACE(vector.name);
        EXPECT_EQ(DigestOfText(vector.algorithm, vector.text), vector.hex);
    }
}

// Padding adds at least nine bytes: 55 + 9 fills one 64-byte block exactly. 119 and 120 repeat
// that edge a block later, as 119 + 9 = 128 and 120 needs a third block. 63 to 65 lie around the
// block size itself.
TEST(MessageDigest, PadsAroundTheLengthFieldBoundary) {
    // 55 bytes leave room for 0x80 and the length; 56 need a block of their own.
    for (const Algorithm algorithm : kBoth)
        for (const std::size_t size : {55, 56, 57, 63, 64, 65, 119, 120}) {
            SCOPED_TRACE(std::string(NameOf(algorithm)) + " of " + std::to_string(size));
            const std::string bytes(size, 'a');
            EXPECT_EQ(DigestOfText(algorithm, std::u16string(size, u'a')),
                      BytesToHexText(OpenSslDigest(NameOf(algorithm), bytes)));
        }
}

TEST(MessageDigest, DigestsEveryUnitAboveU007FAsAQuestionMark) {
    for (const Algorithm algorithm : kBoth) {
        SCOPED_TRACE(NameOf(algorithm));
        // Five question marks: one each for U+0080, U+00E9 and U+4E2D, and two for the pair.
        EXPECT_EQ(DigestOfText(algorithm, u"a\u007f\u0080\u00e9\u4e2d\U0001F600"),
                  BytesToHexText(OpenSslDigest(NameOf(algorithm), "a\x7f?????")));
        const std::u16string questionMarks = DigestOfText(algorithm, u"??");
        EXPECT_EQ(DigestOfText(algorithm, u"\u4e2d\u56fd"), questionMarks);
        EXPECT_EQ(DigestOfText(algorithm, u"\u00e9\uffff"), questionMarks);
        EXPECT_EQ(DigestOfText(algorithm, u"\U0001F600"), questionMarks);  // a pair is two units
        EXPECT_EQ(DigestOfText(algorithm, std::u16string{0xDC00, 0xD800}), questionMarks);
    }
    // A fixed value as well, since the comparisons above it only show that texts agree with one
    // another.
    EXPECT_EQ(Md5OfText(u"??"), u"EA03FCB8C47822BCE772CF6C07D0EBBB");
}

TEST(MessageDigest, CountsCharactersCutByTheEndOfAPiece) {
    // The digests take the UTF-8 bytes 8,192 at a time: characters of two,
    // three and four bytes (a surrogate pair) across that point, and lone
    // surrogates anywhere.
    const std::u16string others[] = {u"\u00e9", u"\u4e2d", u"\U0001F600", std::u16string{0xD800},
                                     std::u16string{0xDC00}};
    // With 8,190 x before it, a three-byte character has two bytes in the first piece and one in
    // the second; with 8,189 it ends exactly at the cut.
    for (const Algorithm algorithm : kBoth)
        for (std::size_t run = 8186; run <= 8192; ++run)
            for (const std::u16string& other : others) {
                // The second copy reaches the cut from shorter runs: after 8,186 x, a three-byte
                // character and "yz", it takes bytes 8,191 to 8,193, counted from 0. The tail also
                // shows that counting goes on correctly after the cut.
                const std::u16string text = std::u16string(run, u'x') + other + u"yz" + other;
                SCOPED_TRACE(std::string(NameOf(algorithm)) + " after " + std::to_string(run));
                // The expected digest has one byte per unit, so a character counted twice or lost
                // at the cut changes the result.
                EXPECT_EQ(DigestOfText(algorithm, text),
                          BytesToHexText(OpenSslDigest(NameOf(algorithm), SevenBitBytes(text))));
            }
}

TEST(DigestTextForm, ShowsTheTabsFourFormsOfMd5AndMd4) {
    struct Row {
        const char* name;
        Algorithm algorithm;
        std::u16string_view text;
        std::u16string_view upper32;
        std::u16string_view upper16;
    };
    const Row rows[] = {
        {"md5 empty", Algorithm::Md5, u"", u"D41D8CD98F00B204E9800998ECF8427E",
         u"8F00B204E9800998"},
        {"md4 empty", Algorithm::Md4, u"", u"31D6CFE0D16AE931B73C59D7E0C089C0",
         u"D16AE931B73C59D7"},
        {"md5 abc", Algorithm::Md5, u"abc", u"900150983CD24FB0D6963F7D28E17F72",
         u"3CD24FB0D6963F7D"},
        {"md4 abc", Algorithm::Md4, u"abc", u"A448017AAF21D8525FC10AE87AA6729D",
         u"AF21D8525FC10AE8"},
        {"md5 chinese", Algorithm::Md5, u"\u4e2d\u56fd", u"EA03FCB8C47822BCE772CF6C07D0EBBB",
         u"C47822BCE772CF6C"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DigestOfText(row.algorithm, row.text), row.upper32);
        EXPECT_EQ(DigestOfText(row.algorithm, row.text, {.middle16 = true}), row.upper16);
        EXPECT_EQ(DigestOfText(row.algorithm, row.text, {.lowerCase = true}),
                  AsciiLowerCase(row.upper32));
        // Designated initializers must follow the order of declaration, so `lowerCase` has to
        // stand before `middle16`.
        EXPECT_EQ(DigestOfText(row.algorithm, row.text, {.lowerCase = true, .middle16 = true}),
                  AsciiLowerCase(row.upper16));
    }
}

TEST(DigestTextForm, TakesCharacters9To24OfThe32) {
    std::mt19937 rng(16);
    for (int i = 0; i < 50; ++i) {
        // Lengths 0 to 49, beginning with the empty text.
        const std::string bytes = RandomBytes(rng, static_cast<std::size_t>(i));
        // Where `char` is signed, a byte such as 0x80 widens to 0xFF80. That does no harm to the
        // comparison: any unit from 0x80 up counts as a question mark, and `SevenBitBytes` reads
        // this same text.
        const std::u16string text(bytes.begin(), bytes.end());
        for (const Algorithm algorithm : kBoth) {
            const std::u16string hex =
                BytesToHexText(OpenSslDigest(NameOf(algorithm), SevenBitBytes(text)));
            // Stops here if the length is wrong, because `substr` below throws when the text has
            // fewer than 8 characters.
            ASSERT_EQ(hex.size(), 32u);
            // Offset 8 is the ninth character: D41D8CD98F00B204E9800998ECF8427E gives
            // 8F00B204E9800998, with eight characters dropped at either end.
            EXPECT_EQ(DigestOfText(algorithm, text, {.middle16 = true}), hex.substr(8, 16));
            EXPECT_EQ(DigestOfText(algorithm, text, {.lowerCase = true, .middle16 = true}),
                      AsciiLowerCase(hex.substr(8, 16)));
        }
    }
}

}  // namespace
}  // namespace marvessa
