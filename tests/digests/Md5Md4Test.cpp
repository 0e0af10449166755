#include "common/AsciiCase.h"
#include "common/Errors.h"
#include "common/Hex.h"
#include "common/Utf8.h"
#include "digests/DigestText.h"
#include "digests/Md4Family.h"
#include "tests/support/OpenSslPeer.h"
#include "tests/support/RandomBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <random>
#include <vector>

namespace marvessa {
namespace {

using testing::OpenSslDigest;
using testing::RandomBytes;

enum class Algorithm { Md4, Md5 };

std::unique_ptr<TIdHash> MakeHash(Algorithm algorithm) {
    if (algorithm == Algorithm::Md4) return std::make_unique<TIdHashMessageDigest4>();
    return std::make_unique<TIdHashMessageDigest5>();
}

const char* OpenSslName(Algorithm algorithm) {
    return algorithm == Algorithm::Md4 ? "MD4" : "MD5";
}

constexpr Algorithm kBoth[] = {Algorithm::Md4, Algorithm::Md5};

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
        EXPECT_EQ(MakeHash(vector.algorithm)->HashStringAsHex(vector.text), vector.hex);
    }
}

TEST(MessageDigest, MatchesOpenSslOnRandomBytesOfEveryLengthUpTo300) {
    std::mt19937 rng(1320);
    for (const Algorithm algorithm : kBoth) {
        const auto hash = MakeHash(algorithm);  // one object for all: nothing carries over
        for (std::size_t size = 0; size <= 300; ++size) {
            SCOPED_TRACE(std::string(OpenSslName(algorithm)) + " of " + std::to_string(size));
            const std::string bytes = RandomBytes(rng, size);
            DigestMemoryStream stream(bytes);
            EXPECT_EQ(hash->HashStream(stream), OpenSslDigest(OpenSslName(algorithm), bytes));
        }
    }
}

TEST(MessageDigest, PadsAroundTheLengthFieldBoundary) {
    // 55 bytes leave room for 0x80 and the length; 56 need a block of their own.
    for (const Algorithm algorithm : kBoth)
        for (const std::size_t size : {55, 56, 57, 63, 64, 65, 119, 120}) {
            SCOPED_TRACE(std::string(OpenSslName(algorithm)) + " of " + std::to_string(size));
            const std::string bytes(size, 'a');
            EXPECT_EQ(MakeHash(algorithm)->HashString(std::u16string(size, u'a')),
                      OpenSslDigest(OpenSslName(algorithm), bytes));
        }
}

TEST(MessageDigest, DigestsEveryUnitAboveU007FAsAQuestionMark) {
    EXPECT_EQ(SevenBitAsciiBytes(u"a\u007f\u0080\u00e9\u4e2d\U0001F600"),
              std::string("a\x7f") + "?????");
    for (const Algorithm algorithm : kBoth) {
        const auto hash = MakeHash(algorithm);
        const std::u16string questionMarks = hash->HashStringAsHex(u"??");
        EXPECT_EQ(hash->HashStringAsHex(u"\u4e2d\u56fd"), questionMarks);
        EXPECT_EQ(hash->HashStringAsHex(u"\u00e9\uffff"), questionMarks);
        EXPECT_EQ(hash->HashStringAsHex(u"\U0001F600"), questionMarks);  // a pair is two units
    }
    EXPECT_EQ(TIdHashMessageDigest5().HashStringAsHex(u"??"), u"EA03FCB8C47822BCE772CF6C07D0EBBB");
}

TEST(MessageDigest, DigestsTheBytesOfAGivenEncoding) {
    const std::u16string text = u"\u4e2d\u6587 text";
    EXPECT_EQ(TIdHashMessageDigest5().HashString(text, EncodeUtf8),
              OpenSslDigest("MD5", EncodeUtf8(text)));
}

TEST(MessageDigest, HashesAStreamFromAStartForAtMostASize) {
    const std::string bytes = "0123456789abcdef";
    TIdHashMessageDigest5 md5;
    DigestMemoryStream stream(bytes);
    stream.Seek(10);
    EXPECT_EQ(md5.HashStream(stream), OpenSslDigest("MD5", "abcdef"));
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(md5.HashStream(stream, 2, 5), OpenSslDigest("MD5", "23456"));
    EXPECT_EQ(md5.HashStream(stream, -1, -1), OpenSslDigest("MD5", "789abcdef"));
    EXPECT_EQ(md5.HashStream(stream, 12, 100), OpenSslDigest("MD5", "cdef"));
    EXPECT_EQ(md5.HashStream(stream, 100, -1), OpenSslDigest("MD5", ""));
}

TEST(MessageDigest, RefusesToDigestMoreThanTheStreamHolds) {
    DigestMemoryStream stream("abc");
    try {
        TIdHashMessageDigest4().DigestOfStream(stream, 4);
        FAIL() << "no error";
    } catch (const StreamError& error) {
        EXPECT_EQ(error.message(), u"Stream read error");
    }
}

TEST(MessageDigest, RefusesANegativeSizeWithoutTouchingMemory) {
    DigestMemoryStream stream(std::string(1000, 'x'));
    EXPECT_THROW(TIdHashMessageDigest5().DigestOfStream(stream, -1), std::invalid_argument);
    EXPECT_THROW(TIdHashMessageDigest4().BuiltInDigestOfStream(stream, -64), std::invalid_argument);
    EXPECT_EQ(stream.Position(), 0);
}

TEST(MessageDigest, RunsBuiltInWithNoProviderBound) {
    TIdHashMessageDigest5 md5;
    TIdHashMessageDigest4 md4;
    EXPECT_FALSE(md5.IsIntfAvailable());
    EXPECT_FALSE(md4.IsIntfAvailable());
    EXPECT_TRUE(md5.IsAvailable());
    EXPECT_TRUE(md4.IsAvailable());
    EXPECT_THROW(md5.OpenProviderContext(), std::logic_error);
}

// A provider bound for the test: OpenSSL, recording how it is fed.
class OpenSslContext : public DigestProviderContext {
  public:
    OpenSslContext(std::vector<std::size_t>& chunks, int& open) : chunks_(chunks), open_(open) {
        ++open_;
    }
    ~OpenSslContext() override { --open_; }
    void Update(std::string_view bytes) override {
        chunks_.push_back(bytes.size());
        bytes_.append(bytes);
    }
    std::string Final() override { return OpenSslDigest("MD5", bytes_); }

  private:
    std::vector<std::size_t>& chunks_;
    int& open_;
    std::string bytes_;
};

class Md5WithProvider : public TIdHashMessageDigest5 {
  public:
    bool IsIntfAvailable() const override { return true; }
    std::unique_ptr<DigestProviderContext> OpenProviderContext() override {
        return std::make_unique<OpenSslContext>(chunks, open);
    }
    std::vector<std::size_t> chunks;
    int open = 0;
};

TEST(MessageDigest, FeedsABoundProviderIn2048ByteChunksAndAlwaysClosesIt) {
    std::mt19937 rng(1321);
    const std::string bytes = RandomBytes(rng, 5000);
    Md5WithProvider provider;
    DigestMemoryStream stream(bytes);
    EXPECT_EQ(provider.HashStream(stream), OpenSslDigest("MD5", bytes));
    EXPECT_EQ(provider.chunks, (std::vector<std::size_t>{2048, 2048, 904}));
    EXPECT_EQ(provider.open, 0);

    DigestMemoryStream shortStream("abc");
    EXPECT_THROW(provider.DigestOfStream(shortStream, 4), StreamError);
    EXPECT_EQ(provider.open, 0);
}

TEST(DigestForms, ShowTheTabsFourFormsOfMd5AndMd4) {
    struct Row {
        const char* name;
        DigestForms (*forms)(std::u16string_view);
        std::u16string_view text;
        std::u16string_view upper32;
        std::u16string_view upper16;
    };
    const Row rows[] = {
        {"md5 empty", Md5FormsOfText, u"", u"D41D8CD98F00B204E9800998ECF8427E",
         u"8F00B204E9800998"},
        {"md4 empty", Md4FormsOfText, u"", u"31D6CFE0D16AE931B73C59D7E0C089C0",
         u"D16AE931B73C59D7"},
        {"md5 abc", Md5FormsOfText, u"abc", u"900150983CD24FB0D6963F7D28E17F72",
         u"3CD24FB0D6963F7D"},
        {"md4 abc", Md4FormsOfText, u"abc", u"A448017AAF21D8525FC10AE87AA6729D",
         u"AF21D8525FC10AE8"},
        {"md5 chinese", Md5FormsOfText, u"\u4e2d\u56fd", u"EA03FCB8C47822BCE772CF6C07D0EBBB",
         u"C47822BCE772CF6C"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DigestForms forms = row.forms(row.text);
        EXPECT_EQ(forms.upper32, row.upper32);
        EXPECT_EQ(forms.upper16, row.upper16);
        EXPECT_EQ(forms.lower32, AsciiLowerCase(row.upper32));
        EXPECT_EQ(forms.lower16, AsciiLowerCase(row.upper16));
    }
}

TEST(DigestForms, TakeCharacters9To24OfThe32) {
    std::mt19937 rng(16);
    for (int i = 0; i < 50; ++i) {
        const std::string bytes = RandomBytes(rng, i);
        const std::u16string text(bytes.begin(), bytes.end());
        for (const auto& forms : {Md5FormsOfText(text), Md4FormsOfText(text)}) {
            ASSERT_EQ(forms.upper32.size(), 32u);
            EXPECT_EQ(forms.upper16, forms.upper32.substr(8, 16));
            EXPECT_EQ(forms.lower16, forms.lower32.substr(8, 16));
        }
    }
}

}  // namespace
}  // namespace marvessa
