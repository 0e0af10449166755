/*
 * Checks SHA-1 on two levels. The parameterized tests run the byte functions, whole and in pieces,
 * on each listed implementation against published vectors and OpenSSL. The plain tests check that
 * the choice of implementation agrees with the processor flags Linux reports, and that the text
 * function hashes the GBK bytes of its UTF-16 input. Random inputs come from fixed seeds, so a
 * failure can be repeated.
 */
#include "common/Gbk.h"
#include "common/Hex.h"
#include "digests/DigestText.h"
#include "digests/Sha1.h"
#include "tests/support/OpenSslPeer.h"
#include "tests/support/RandomBytes.h"
#include "text/AsciiCase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>

namespace marvessa {
namespace {

using testing::OpenSslDigest;
using testing::RandomBytes;

std::string AsBytes(const Sha1Digest& digest) {
    return std::string(digest.begin(), digest.end());
}

// Every test runs on every implementation; one the processor lacks is skipped.
class Sha1Implementations : public ::testing::TestWithParam<Sha1Implementation> {
  protected:
    // A skip in SetUp keeps the test body from running, so an implementation's instructions are
    // never reached on a processor without them.
    void SetUp() override {
        if (!Sha1ImplementationAvailable(GetParam()))
            GTEST_SKIP() << "this processor cannot run this implementation";
    }
};

TEST_P(Sha1Implementations, MatchTheFips180Vectors) {
    struct Row {
        const char* name;
        // Owns its bytes, as some messages are built at run time.
        std::string message;
        std::string_view hex;
    };
    // The 448-bit message is 56 bytes, one too many for 0x80 and the 8-byte length to fit in the
    // same block. The million bytes are exactly 15,625 blocks and the 640 bytes of the last RFC
    // test exactly 10, so there the padding fills a block of its own.
    const Row rows[] = {
        {"empty", "", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        // FIPS 180-1 appendices A, B and C (RFC 3174 section 7.3, tests 1 to 3).
        {"abc", "abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {"a million a", std::string(1'000'000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
        // RFC 3174 section 7.3, test 4: "01234567" eight times, ten times over.
        {"01234567 x 80",
         [] {
             std::string s;
             for (int i = 0; i < 80; ++i) s += "01234567";
             return s;
         }(),
         "DEA356A2CDDD90C7A7ECEDC5EBB563934F460452"},
        {"GBK of zhong guo", "\xD6\xD0\xB9\xFA", "AFE49B0708A2735778D679F56A8F8CEF993D702D"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // BytesToHex writes upper-case digits, so the expected values must be upper case too.
        EXPECT_EQ(BytesToHex(AsBytes(Sha1(row.message, GetParam()))), row.hex);
    }
}

TEST_P(Sha1Implementations, MatchOpenSslOnRandomBytesOfEveryLengthUpTo300) {
    std::mt19937 rng(1801);
    for (std::size_t size = 0; size <= 300; ++size) {
        SCOPED_TRACE(size);
        const std::string bytes = RandomBytes(rng, size);
        EXPECT_EQ(AsBytes(Sha1(bytes, GetParam())), OpenSslDigest("SHA1", bytes));
    }
}

// Feeds one message through Init, Update and Final in random pieces, so that bytes left over from
// one call must be joined correctly with those of the next.
TEST_P(Sha1Implementations, MatchOpenSslOnLongMessagesInRandomPieces) {
    std::mt19937 rng(1804);
    for (int round = 0; round < 40; ++round) {
        const std::string bytes =
            RandomBytes(rng, std::uniform_int_distribution<std::size_t>(0, 20'000)(rng));
        SCOPED_TRACE(bytes.size());
        Sha1Context context;
        Sha1Init(context, GetParam());
        // An empty message skips the loop, which makes Final follow Init directly.
        for (std::string_view rest = bytes; !rest.empty();) {
            // A piece may be empty or span up to three blocks. A zero leaves `rest` as it was and
            // merely adds an empty Update, which must not change the digest.
            const std::size_t piece =
                std::uniform_int_distribution<std::size_t>(0, 3 * kSha1BlockSize)(rng);
            Sha1Update(context, rest.substr(0, piece));
            // substr clamps a count past the end, but remove_prefix must not be given more than
            // the view holds, hence the min.
            rest.remove_prefix(std::min(piece, rest.size()));
        }
        Sha1Digest digest;
        Sha1Final(context, digest);
        EXPECT_EQ(AsBytes(digest), OpenSslDigest("SHA1", bytes));
    }
}

INSTANTIATE_TEST_SUITE_P(Every, Sha1Implementations,
                         ::testing::Values(Sha1Implementation::Portable, Sha1Implementation::ShaExtensions,
                                           Sha1Implementation::VectorSchedule),
                         [](const auto& info) {
                             // The returned name becomes the last part of the test's name, as in
                             // "MatchTheFips180Vectors/Portable". GoogleTest needs these to be
                             // unique and made of letters, digits and underscores, so a new
                             // implementation needs its own case here as well as an entry in
                             // Values.
                             switch (info.param) {
                                 case Sha1Implementation::Portable:
                                     return "Portable";
                                 case Sha1Implementation::ShaExtensions:
                                     return "ShaExtensions";
                                 case Sha1Implementation::VectorSchedule:
                                     return "VectorSchedule";
                             }
                             return "Unknown";
                         });

// The kernel's own reading of the processor, where there is one to ask.
TEST(Sha1, FindsTheShaExtensionsWhereTheKernelDoes) {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    // Stops at the first "flags" line, which describes one processor; the rest are not read.
    while (std::getline(cpuinfo, line) && !line.starts_with("flags")) {
    }
    // Tests the line again because the loop also ends at the end of the file, or at once if the
    // file can't be opened.
    if (!line.starts_with("flags")) GTEST_SKIP() << "no x86 flags in /proc/cpuinfo";
    std::istringstream flags(line);
    bool kernelSays = false;
    // Compares whole words, so a longer flag that merely contains "sha_ni" doesn't count.
    for (std::string flag; flags >> flag;) kernelSays = kernelSays || flag == "sha_ni";
    EXPECT_EQ(Sha1ImplementationAvailable(Sha1Implementation::ShaExtensions), kernelSays);
    // With the extensions they are the fastest; without, never chosen.
    EXPECT_EQ(FastestSha1Implementation() == Sha1Implementation::ShaExtensions, kernelSays);
    EXPECT_TRUE(Sha1ImplementationAvailable(Sha1Implementation::Portable));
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
