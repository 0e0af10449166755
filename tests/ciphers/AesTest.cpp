#include "ciphers/Aes.h"
#include "common/Errors.h"
#include "common/Hex.h"
#include "tests/ciphers/BlockHelpers.h"
#include "tests/support/OpenSslPeer.h"
#include "tests/support/RandomBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace marvessa {
namespace {

using testing::HexToBytes;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

template <size_t N>
std::array<uint8_t, N> ArrayFromHex(std::string_view hex) {
    const std::string bytes = HexToBytes(hex);
    std::array<uint8_t, N> out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

template <size_t N>
std::string AsBytes(const std::array<uint8_t, N>& array) {
    return std::string(array.begin(), array.end());
}

// The engines under test: the portable rounds always, the AES instructions
// where the processor has them.
class AesEngines : public ::testing::TestWithParam<AesEngine> {
  protected:
    void SetUp() override {
        if (GetParam() == AesEngine::Hardware && !AesHardwareAvailable())
            GTEST_SKIP() << "this processor has no AES instructions";
    }
};

INSTANTIATE_TEST_SUITE_P(, AesEngines, ::testing::Values(AesEngine::Portable, AesEngine::Hardware),
                         [](const auto& info) {
                             return info.param == AesEngine::Portable ? "Portable" : "Hardware";
                         });

std::string EncryptBlocks(const AesKeySchedule& schedule, std::string_view data,
                          AesEngine engine) {
    std::string out(data.size(), '\0');
    AesEncryptBlocks(schedule.words(), reinterpret_cast<const uint8_t*>(data.data()),
                     reinterpret_cast<uint8_t*>(out.data()), data.size() / 16, engine);
    return out;
}

std::string DecryptBlocks(const AesKeySchedule& schedule, std::string_view data,
                          AesEngine engine) {
    std::string out(data.size(), '\0');
    AesDecryptBlocks(schedule.words(), reinterpret_cast<const uint8_t*>(data.data()),
                     reinterpret_cast<uint8_t*>(out.data()), data.size() / 16, engine);
    return out;
}

AesKeySchedule Schedule(std::string_view key, AesKeySchedule::Use use) {
    return AesKeySchedule(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(key.data()), key.size()), use);
}

TEST_P(AesEngines, MatchFips197AppendixCBothWays) {
    const std::string plain = HexToBytes("00112233445566778899AABBCCDDEEFF");
    const struct {
        const char* name;
        std::string_view key, cipher;
    } vectors[] = {
        {"C.1 AES-128", "000102030405060708090A0B0C0D0E0F", "69C4E0D86A7B0430D8CDB78070B4C55A"},
        {"C.2 AES-192", "000102030405060708090A0B0C0D0E0F1011121314151617",
         "DDA97CA4864CDFE06EAF70A0EC0D7191"},
        {"C.3 AES-256", "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F",
         "8EA2B7CA516745BFEAFC49904B496089"},
    };
    for (const auto& [name, key, cipher] : vectors) {
        SCOPED_TRACE(name);
        const std::string keyBytes = HexToBytes(key);
        const auto encryption = Schedule(keyBytes, AesKeySchedule::Use::Encryption);
        const auto decryption = Schedule(keyBytes, AesKeySchedule::Use::Decryption);
        EXPECT_EQ(BytesToHex(EncryptBlocks(encryption, plain, GetParam())), cipher);
        EXPECT_EQ(DecryptBlocks(decryption, HexToBytes(cipher), GetParam()), plain);
    }
}

// Runs of up to 40 blocks, so the hardware path's groups of eight and the
// blocks left over are both crossed.
TEST_P(AesEngines, AgreeWithOpensslOnRunsOfBlocks) {
    std::mt19937 random(197);
    const std::pair<size_t, const char*> sizes[] = {
        {16, "AES-128-ECB"}, {24, "AES-192-ECB"}, {32, "AES-256-ECB"}};
    for (const auto& [keySize, name] : sizes)
        for (int round = 0; round < 40; ++round) {
            const std::string key = testing::RandomBytes(random, keySize);
            const std::string plain = testing::RandomBytes(random, 16 * (1 + random() % 40));
            const std::string cipher = testing::OpenSslEcb(name, key, plain, true);
            ASSERT_EQ(BytesToHex(EncryptBlocks(Schedule(key, AesKeySchedule::Use::Encryption),
                                               plain, GetParam())),
                      BytesToHex(cipher))
                << name << " round " << round;
            ASSERT_EQ(DecryptBlocks(Schedule(key, AesKeySchedule::Use::Decryption), cipher,
                                    GetParam()),
                      plain)
                << name << " round " << round;
        }
}

// The fixed-size block functions, on whichever engine this processor prefers.
template <typename Key, typename Schedule>
void ExpectBlockVector(std::string_view keyHex, std::string_view plainHex,
                       std::string_view cipherHex) {
    const Key key = ArrayFromHex<std::tuple_size_v<Key>>(keyHex);
    Schedule expanded, decryption;
    AesExpandKey(key, expanded);
    AesMakeDecryptionKey(key, decryption);
    const AesBlock plain = ArrayFromHex<16>(plainHex);
    AesBlock cipher, back;
    AesEncryptBlock(plain, expanded, cipher);
    EXPECT_EQ(BytesToHex(AsBytes(cipher)), cipherHex);
    AesDecryptBlock(cipher, decryption, back);
    EXPECT_EQ(back, plain);
}

TEST(AesBlock, MatchesFips197AppendixCBothWays) {
    constexpr std::string_view plain = "00112233445566778899AABBCCDDEEFF";
    SCOPED_TRACE("C.1 AES-128");
    ExpectBlockVector<AesKey128, AesExpandedKey128>("000102030405060708090A0B0C0D0E0F", plain,
                                                    "69C4E0D86A7B0430D8CDB78070B4C55A");
    SCOPED_TRACE("C.2 AES-192");
    ExpectBlockVector<AesKey192, AesExpandedKey192>(
        "000102030405060708090A0B0C0D0E0F1011121314151617", plain,
        "DDA97CA4864CDFE06EAF70A0EC0D7191");
    SCOPED_TRACE("C.3 AES-256");
    ExpectBlockVector<AesKey256, AesExpandedKey256>(
        "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F", plain,
        "8EA2B7CA516745BFEAFC49904B496089");
}

// The last word of each Appendix A expansion, printed there first byte first.
TEST(AesKeySchedule, EndsWithTheFips197AppendixAWords) {
    const auto lastWordBytes = [](const auto& schedule) {
        const uint32_t w = schedule.back();
        return BytesToHex(std::string{static_cast<char>(w), static_cast<char>(w >> 8),
                                      static_cast<char>(w >> 16), static_cast<char>(w >> 24)});
    };
    AesExpandedKey128 w128;
    AesExpandKey(ArrayFromHex<16>("2B7E151628AED2A6ABF7158809CF4F3C"), w128);
    EXPECT_EQ(lastWordBytes(w128), "B6630CA6") << "A.1";
    AesExpandedKey192 w192;
    AesExpandKey(ArrayFromHex<24>("8E73B0F7DA0E6452C810F32B809079E562F8EAD2522C6B7B"), w192);
    EXPECT_EQ(lastWordBytes(w192), "01002202") << "A.2";
    AesExpandedKey256 w256;
    AesExpandKey(
        ArrayFromHex<32>("603DEB1015CA71BE2B73AEF0857D77811F352C073B6108D72D9810A30914DFF4"), w256);
    EXPECT_EQ(lastWordBytes(w256), "706C631E") << "A.3";
}

template <typename Key>
void ExpectStreamsAgreeWithOpenssl(const char* name, std::mt19937& random) {
    for (int round = 0; round < 100; ++round) {
        const std::string keyBytes = testing::RandomBytes(random, std::tuple_size_v<Key>);
        Key key;
        std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
        const std::string plain = testing::RandomBytes(random, random() % 70);

        MemoryStream source(plain), cipher;
        AesEncryptStreamEcb(source, 0, key, cipher);
        const std::string expected =
            testing::OpenSslEcb(name, keyBytes, testing::ZeroFilled(plain, 16, false), true);
        ASSERT_EQ(BytesToHex(cipher.Bytes()), BytesToHex(expected)) << name << " round " << round;

        MemoryStream cipherSource(cipher.Bytes()), back;
        AesDecryptStreamEcb(cipherSource, cipher.Size(), key, back);
        ASSERT_EQ(back.Bytes(), testing::ZeroFilled(plain, 16, false))
            << name << " round " << round;
    }
}

TEST(AesStreamEcb, AgreesWithOpensslForEveryKeySize) {
    std::mt19937 random(906718);
    ExpectStreamsAgreeWithOpenssl<AesKey128>("AES-128-ECB", random);
    ExpectStreamsAgreeWithOpenssl<AesKey192>("AES-192-ECB", random);
    ExpectStreamsAgreeWithOpenssl<AesKey256>("AES-256-ECB", random);
}

class AesStream : public ::testing::Test {
  protected:
    std::string Encrypt(std::string_view plain) {
        MemoryStream source{std::string(plain)}, destination;
        AesEncryptStreamEcb(source, 0, key, destination);
        return destination.Bytes();
    }

    const AesKey128 key = ArrayFromHex<16>("2B7E151628AED2A6ABF7158809CF4F3C");
    const std::string forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
};

TEST_F(AesStream, WritesNothingForAnEmptySourceOrASourceAtItsEnd) {
    MemoryStream empty, destination;
    AesEncryptStreamEcb(empty, 0, key, destination);
    AesDecryptStreamEcb(empty, 0, key, destination);
    MemoryStream atEnd(forty);
    atEnd.SetPosition(atEnd.Size());
    AesEncryptStreamEcb(atEnd, 5, key, destination);
    AesDecryptStreamEcb(atEnd, 5, key, destination);
    EXPECT_EQ(destination.Size(), 0u);
}

TEST_F(AesStream, CountZeroRestartsAtZeroAndOtherCountsAreCutToWhatRemains) {
    struct Row {
        const char* name;
        uint64_t position, count;
        std::string_view encrypted;  // the bytes that must have been encrypted
    };
    const std::string_view all = forty;
    const Row rows[] = {
        {"count 0 from the middle", 8, 0, all},
        {"count beyond the end", 8, 100, all.substr(8)},
        {"count short of the end", 8, 17, all.substr(8, 17)},
        {"count 16 exactly", 0, 16, all.substr(0, 16)},
    };
    for (const auto& [name, position, count, encrypted] : rows) {
        SCOPED_TRACE(name);
        MemoryStream source(forty), destination;
        source.SetPosition(position);
        AesEncryptStreamEcb(source, count, key, destination);
        EXPECT_EQ(destination.Bytes(), Encrypt(encrypted));
    }
}

TEST_F(AesStream, ZeroFillsTheLastBlockAndRepeatsEqualBlocks) {
    EXPECT_EQ(Encrypt(forty.substr(0, 16)).size(), 16u);
    const std::string seventeen = Encrypt(forty.substr(0, 17));
    ASSERT_EQ(seventeen.size(), 32u);
    EXPECT_EQ(seventeen.substr(16), Encrypt(forty.substr(16, 1) + std::string(15, '\0')));
    const std::string twice = Encrypt(forty.substr(0, 16) + forty.substr(0, 16));
    EXPECT_EQ(twice.substr(0, 16), twice.substr(16));
}

TEST_F(AesStream, DecryptionOfPartialBlocksFailsBeforeReadingOrWriting) {
    for (size_t size : {15, 17, 31}) {
        MemoryStream source(forty.substr(0, size)), destination;
        EXPECT_THAT([&] { AesDecryptStreamEcb(source, size, key, destination); },
                    ThrowsMessage<AesError>(StrEq("Invalid buffer size for decryption")))
            << size;
        EXPECT_EQ(destination.Size(), 0u);
        EXPECT_EQ(source.Position(), 0u);
    }
}

// A stream that claims more bytes than it delivers, or takes only so many.
class StingyStream final : public ByteStream {
  public:
    StingyStream(std::string bytes, uint64_t claimedSize, size_t writeLimit)
        : inner_(std::move(bytes)), claimedSize_(claimedSize), writeLimit_(writeLimit) {}
    uint64_t Size() const override { return claimedSize_; }
    uint64_t Position() const override { return inner_.Position(); }
    void SetPosition(uint64_t position) override { inner_.SetPosition(position); }
    size_t Read(void* buffer, size_t count) override { return inner_.Read(buffer, count); }
    size_t Write(const void* buffer, size_t count) override {
        const size_t taken = std::min(count, writeLimit_ - std::min(writeLimit_, written_));
        written_ += taken;
        return inner_.Write(buffer, taken);
    }
    const std::string& Bytes() const { return inner_.Bytes(); }

  private:
    MemoryStream inner_;
    uint64_t claimedSize_;
    size_t writeLimit_, written_ = 0;
};

TEST_F(AesStream, ShortReadsAndWritesRaiseStreamErrorsKeepingEarlierBlocks) {
    {
        SCOPED_TRACE("encryption, source delivers 20 of a claimed 40");
        StingyStream source(forty.substr(0, 20), 40, 0);
        MemoryStream destination;
        EXPECT_THAT([&] { AesEncryptStreamEcb(source, 0, key, destination); },
                    ThrowsMessage<StreamError>(StrEq("Stream read error")));
        EXPECT_EQ(destination.Bytes(), Encrypt(forty.substr(0, 16)));
    }
    {
        SCOPED_TRACE("encryption, a short last block");
        StingyStream source(forty.substr(0, 20), 21, 0);
        MemoryStream destination;
        EXPECT_THAT([&] { AesEncryptStreamEcb(source, 0, key, destination); },
                    ThrowsMessage<StreamError>(StrEq("Stream read error")));
    }
    {
        SCOPED_TRACE("decryption, source delivers 16 of a claimed 32");
        StingyStream source(forty.substr(0, 16), 32, 0);
        MemoryStream destination;
        EXPECT_THAT([&] { AesDecryptStreamEcb(source, 0, key, destination); },
                    ThrowsMessage<StreamError>(StrEq("Stream read error")));
        EXPECT_EQ(destination.Size(), 16u);
    }
    for (const bool decrypt : {false, true}) {
        SCOPED_TRACE(decrypt ? "decryption, destination takes 20" : "encryption, takes 20");
        MemoryStream source(forty.substr(0, 32));
        StingyStream destination("", 0, 20);
        const auto run = [&] {
            if (decrypt)
                AesDecryptStreamEcb(source, 0, key, destination);
            else
                AesEncryptStreamEcb(source, 0, key, destination);
        };
        EXPECT_THAT(run, ThrowsMessage<StreamError>(StrEq("Stream write error")));
        EXPECT_EQ(destination.Bytes().size(), 20u);
    }
}

}  // namespace
}  // namespace marvessa
