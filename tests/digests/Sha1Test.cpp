#include "common/Ansi.h"
#include "common/Hex.h"
#include "digests/DigestText.h"
#include "digests/Sha1.h"
#include "tests/support/OpenSslPeer.h"
#include "tests/support/RandomBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace marvessa {
namespace {

using testing::OpenSslDigest;
using testing::RandomBytes;

std::string DigestOf(std::string_view bytes) {
    Sha1Context context;
    Sha1Init(context);
    Sha1Update(context, bytes.data(), bytes.size());
    Sha1Digest digest;
    Sha1Final(context, digest);
    return std::string(digest.begin(), digest.end());
}

TEST(Sha1, MatchesTheFips180_1Vectors) {
    struct Row {
        const char* name;
        std::string message;
        std::string_view hex;
    };
    const Row rows[] = {
        {"empty", "", "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
        // FIPS 180-1 appendices A, B and C.
        {"abc", "abc", "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983E441C3BD26EBAAE4AA1F95129E5E54670F1"},
        {"a million a", std::string(1'000'000, 'a'), "34AA973CD4C4DAA4F61EEB2BDBAD27316534016F"},
        {"GBK of zhong guo", "\xD6\xD0\xB9\xFA", "AFE49B0708A2735778D679F56A8F8CEF993D702D"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Sha1HexOfAnsi(row.message), row.hex);
    }
}

TEST(Sha1, MatchesOpenSslOnRandomBytesOfEveryLengthUpTo300) {
    std::mt19937 rng(1801);
    for (std::size_t size = 0; size <= 300; ++size) {
        SCOPED_TRACE(size);
        const std::string bytes = RandomBytes(rng, size);
        EXPECT_EQ(DigestOf(bytes), OpenSslDigest("SHA1", bytes));
    }
}

TEST(Sha1, UpdateSplitAtEveryPointEqualsOneShot) {
    std::mt19937 rng(2);
    const std::string bytes = RandomBytes(rng, 200);
    const std::string oneShot = DigestOf(bytes);
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
        SCOPED_TRACE(split);
        Sha1Context context;
        Sha1Init(context);
        Sha1Update(context, bytes.data(), split);
        Sha1Update(context, bytes.data() + split, bytes.size() - split);
        Sha1Digest digest;
        Sha1Final(context, digest);
        EXPECT_EQ(std::string(digest.begin(), digest.end()), oneShot);
    }
}

TEST(Sha1, CarriesTheBitCountIntoItsHighHalf) {
    Sha1Context context;
    Sha1Init(context);
    context.BitCountLow = 0xFFFFFFF8;
    Sha1Update(context, "x", 1);
    EXPECT_EQ(context.BitCountHigh, 1u);
    EXPECT_EQ(context.BitCountLow, 0u);
}

bool AllZero(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

TEST(Sha1, WipesTheBlockAfterEachCompressionAndTheRecordAtTheEnd) {
    Sha1Context context;
    Sha1Init(context);
    const std::string bytes(70, 'k');
    Sha1Update(context, bytes.data(), bytes.size());
    EXPECT_EQ(context.BlockUsed, 6);
    EXPECT_TRUE(AllZero(context.Block + 6, sizeof context.Block - 6));
    Sha1Digest digest;
    Sha1Final(context, digest);
    EXPECT_TRUE(AllZero(&context, sizeof context));
}

TEST(Sha1Forms, ShowTheTabsTwoFormsOfTheAnsiBytes) {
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
        const Sha1Forms forms = Sha1FormsOfText(row.text);
        EXPECT_EQ(forms.upper, row.upper);
        std::u16string lower(row.upper);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](char16_t c) { return c >= u'A' && c <= u'F' ? c + 0x20 : c; });
        EXPECT_EQ(forms.lower, lower);
    }
}

TEST(Sha1Forms, CountEachChineseCharacterAsTwoBytes) {
    // 55 bytes end in one block; 56 push the length into a second one.
    const std::u16string fiftyFiveBytes = std::u16string(27, u'\u4e2d') + u"a";
    const std::u16string fiftySixBytes(28, u'\u4e2d');
    for (const std::u16string& text : {fiftyFiveBytes, fiftySixBytes}) {
        const std::string ansi = ToAnsiText(text);
        SCOPED_TRACE(ansi.size());
        EXPECT_EQ(Sha1FormsOfText(text).upper, BytesToHexText(OpenSslDigest("SHA1", ansi)));
    }
    EXPECT_EQ(ToAnsiText(fiftySixBytes).size(), 56u);
}

}  // namespace
}  // namespace marvessa
