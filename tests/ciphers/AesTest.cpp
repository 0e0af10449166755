/*
 * Checks the AES block code against the FIPS 197 vectors and against OpenSSL. The parameterised
 * tests expand a key through Schedule and pass it to EncryptBlocks or DecryptBlocks with the
 * engine named by the test parameter, so the portable and the hardware rounds face the same data.
 * The plain tests after them call the fixed-size functions, which take no engine argument, and
 * look at the end of the expanded key. Encryption and decryption use separate schedules, both
 * built from the same key bytes.
 */
#include "ciphers/Aes.h"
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

// N is the size in bytes, so callers pass 2 * N hex digits. The copy is not bounded by N: more
// digits would run past the array, while fewer would leave zero bytes at its end.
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
    // A skip in SetUp also keeps the test body from running, so the hardware engine is not called
    // on a processor without the instructions.
    void SetUp() override {
        if (GetParam() == AesEngine::Hardware && !AesHardwareAvailable())
            GTEST_SKIP() << "this processor has no AES instructions";
    }
};

// The prefix is empty, so test names start with the suite name and end in the engine name given by
// the lambda.
INSTANTIATE_TEST_SUITE_P(, AesEngines, ::testing::Values(AesEngine::Portable, AesEngine::Hardware),
                         [](const auto& info) {
                             return info.param == AesEngine::Portable ? "Portable" : "Hardware";
                         });

// The engine call counts in 16-byte blocks, not bytes. Callers pass whole blocks; the division
// would drop a partial one, leaving zeros at the end of the result.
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

// The length of the span is all that tells the schedule which AES size is meant: 16, 24 or 32
// bytes. The key is not padded or cut here.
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
        {"C.1 AES-128", "00CF3BA3E3CC6CC2887CA4115725F521", "69C4E0D86A7B0430D8CDB78070B4C55A"},
        {"C.2 AES-192", "00CF3BA3E3CC6CC2887CA4115725F5211011121314151617",
         "DDA97CA4864CDFE06EAF70A0EC0D7191"},
        {"C.3 AES-256", "00CF3BA3E3CC6CC2887CA4115725F521101112131415161718191A1B1C1D1E1F",
         "8EA2B7CA516745BFEAFC49904B496089"},
    };
    for (const auto& [name, key, cipher] : vectors) {
        SCOPED_TRACE(name);
        const std::string keyBytes = HexToBytes(key);
        const auto encryption = Schedule(keyBytes, AesKeySchedule::Use::Encryption);
        const auto decryption = Schedule(keyBytes, AesKeySchedule::Use::Decryption);
        // Compared as upper-case hex, so a mismatch prints readable digits instead of raw bytes.
        EXPECT_EQ(BytesToHex(EncryptBlocks(encryption, plain, GetParam())), cipher);
        EXPECT_EQ(DecryptBlocks(decryption, HexToBytes(cipher), GetParam()), plain);
    }
}

// Runs of up to 40 blocks, so the hardware path's groups of eight and the
// blocks left over are both crossed.
TEST_P(AesEngines, AgreeWithOpensslOnRunsOfBlocks) {
    // The fixed seed gives the same keys and texts on each run, so a failing round can be
    // repeated.
    std::mt19937 random(197);
    const std::pair<size_t, const char*> sizes[] = {
        {16, "AES-128-ECB"}, {24, "AES-192-ECB"}, {32, "AES-256-ECB"}};
    for (const auto& [keySize, name] : sizes)
        for (int round = 0; round < 40; ++round) {
            const std::string key = testing::RandomBytes(random, keySize);
            // 1 + random() % 40 is 1 to 40 blocks, so the text is 16 to 640 bytes long and needs
            // no padding.
            const std::string plain = testing::RandomBytes(random, 16 * (1 + random() % 40));
            const std::string cipher = testing::OpenSslEcb(name, key, plain, true);
            ASSERT_EQ(BytesToHex(EncryptBlocks(Schedule(key, AesKeySchedule::Use::Encryption),
                                               plain, GetParam())),
                      BytesToHex(cipher))
                << name << " round " << round;
            // Decrypts OpenSSL's ciphertext rather than the engine's own, so an error that cancels
            // itself out over a round trip still shows.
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
    // Key must be a std::array type: its tuple size gives the byte count for the hex conversion.
    // The template parameter Schedule hides the function of that name in here.
    const Key key = ArrayFromHex<std::tuple_size_v<Key>>(keyHex);
    Schedule expanded, decryption;
    AesExpandKey(key, expanded);
    // Built from the cipher key itself, not from the expanded encryption key.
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
    // The traces share one scope and add up: a failure in the C.3 call also lists C.1 and C.2,
    // with the newest first.
    SCOPED_TRACE("C.1 AES-128");
    ExpectBlockVector<AesKey128, AesExpandedKey128>("00CF3BA3E3CC6CC2887CA4115725F521", plain,
                                                    "69C4E0D86A7B0430D8CDB78070B4C55A");
    SCOPED_TRACE("C.2 AES-192");
    ExpectBlockVector<AesKey192, AesExpandedKey192>(
        "00CF3BA3E3CC6CC2887CA4115725F5211011121314151617", plain,
        "DDA97CA4864CDFE06EAF70A0EC0D7191");
    SCOPED_TRACE("C.3 AES-256");
    ExpectBlockVector<AesKey256, AesExpandedKey256>(
        "00CF3BA3E3CC6CC2887CA4115725F521101112131415161718191A1B1C1D1E1F", plain,
        "8EA2B7CA516745BFEAFC49904B496089");
}

// The last word of each Appendix A expansion, printed there first byte first.
TEST(AesKeySchedule, EndsWithTheFips197AppendixAWords) {
    // The words keep their first byte in the lowest bits, so the bytes are taken from low to high:
    // "B6630CA6" is the word 0xA60C63B6. Each expanded word is derived from earlier ones, so the
    // last one also speaks for the chain before it.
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

}  // namespace
}  // namespace marvessa
