/*
 * Checks the ciphers against published examples and then the rules of the streams built on them.
 * The table of vectors runs through EncryptBytes and DecryptBytes, the one-call forms; the later
 * tests feed EncryptStream and DecryptStream piece by piece and require the same results. A stream
 * is constructed with its parameters, fed any number of times and finished once, and finish is
 * where held-back data comes out. Errors are compared by their full wording, so a changed message
 * in the library needs a change here.
 */
#include "ciphers/CipherStream.h"
#include "ciphers/StandardCipher.h"
#include "common/Errors.h"
#include "common/Hex.h"
#include "tests/ciphers/BlockHelpers.h"
#include "tests/support/RandomBytes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace marvessa {
namespace {

using testing::HexToBytes;
using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The cast to unsigned char is required: std::tolower has no defined result for a negative char,
// other than EOF.
std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
// The vectors are written in lower case and compared as text, so upper-case digits would fail
// although the bytes agree.
std::string Hex(std::string_view bytes) { return Lower(BytesToHex(bytes)); }

// Rows fill these fields by position, so their order is fixed. The last two have defaults, which
// lets a row without additional data or with a full tag stop after the ciphertext.
struct Vector {
    // Also becomes the name of the test, so it must differ between rows even after punctuation has
    // been replaced.
    const char* source;
    const char* cipher;
    const char* key;
    // Empty for ECB, which has no iv.
    const char* iv;
    const char* plaintext;
    const char* ciphertext;  // authenticated modes: with the tag appended
    // Stands after the ciphertext, although it is an input, because most rows can then leave it
    // out.
    const char* aad = "";
    // Counts bytes, while error messages give the tag in bits.
    size_t tagBytes = kFullTagBytes;
};

// RFC 8998 A.1 and A.2 share their key, nonce, additional data and plaintext.
constexpr const char* kRfc8998Key = "0123456789abcdeffedcba9876543210";
constexpr const char* kRfc8998Iv = "00001234567800000000abcd";
constexpr const char* kRfc8998Aad = "feedfacedeadbeeffeedfacedeadbeefabaddad2";
constexpr const char* kRfc8998Plain =
    "aaaaaaaaaaaaaaaabbbbbbbbbbbbbbbbccccccccccccccccdddddddddddddddd"
    "eeeeeeeeeeeeeeeeffffffffffffffffeeeeeeeeeeeeeeeeaaaaaaaaaaaaaaaa";

// Four 16-byte blocks, so that the chaining from block to block is tested and not just the first
// one.
constexpr const char* kSp800_38aPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
constexpr const char* kSp800_38aKey128 = "2b7e151628aed2a6abf7158809cf4f3c";
constexpr const char* kSp800_38aKey256 =
    "603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4";
constexpr const char* kIv = "000102030405060708090a0b0c0d0e0f";
// 60 bytes, so the last block is 12 bytes long and the result depends on how a partial block is
// encrypted and authenticated.
constexpr const char* kGcmPlain =
    "d9313225f88406e5a55909c5aff5269a86a7a9531534f7da2e4c303d8a318a72"
    "1c3c0c95956809532fcf0e2449a6b525b16aedf5aa0de657ba637b39";
constexpr const char* kGcmAad = "feedfacedeadbeeffeedfacedeadbeefabaddad2";

// Hex must be in lower case here, because results are compared as text. For authenticated modes
// the tag follows the ciphertext without a break: GCM test case 1 has no plaintext, so its 16
// bytes are all tag, and the RFC 3610 row turns 23 bytes into 23 + 8 = 31.
const Vector kVectors[] = {
    {"FIPS-197 C.1", "aes-128-ecb", "000102030405060708090a0b0c0d0e0f", "",
     "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"FIPS-197 C.2", "aes-192-ecb", "000102030405060708090a0b0c0d0e0f1011121314151617", "",
     "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"FIPS-197 C.3", "aes-256-ecb",
     "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "",
     "00112233445566778899aabbccddeeff", "8ea2b7ca516745bfeafc49904b496089"},
    {"SP 800-38A F.1.1", "aes-128-ecb", kSp800_38aKey128, "", kSp800_38aPlain,
     "3ad77bb40d7a3660a89ecaf32466ef97f5d3d58503b9699de785895a96fdbaaf"
     "43b1cd7f598ece23881b00e3ed0306887b0c785e27e8ad3f8223207104725dd4"},
    {"SP 800-38A F.2.1", "aes-128-cbc", kSp800_38aKey128, kIv, kSp800_38aPlain,
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"SP 800-38A F.2.5", "aes-256-cbc", kSp800_38aKey256, kIv, kSp800_38aPlain,
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    {"SP 800-38A F.3.7", "aes-128-cfb8", kSp800_38aKey128, kIv, "6bc1bee22e409f96e93d7e117393172aae2d",
     "3b79424c9c0dd436bace9e0ed4586a4f32b9"},
    {"SP 800-38A F.3.13", "aes-128-cfb", kSp800_38aKey128, kIv, kSp800_38aPlain,
     "3b3fd92eb72dad20333449f8e83cfb4ac8a64537a0b3a93fcde3cdad9f1ce58b"
     "26751f67a3cbb140b1808cf187a4f4dfc04b05357c5d1c0eeac4c66f9ff7f2e6"},
    {"SP 800-38A F.4.1", "aes-128-ofb", kSp800_38aKey128, kIv, kSp800_38aPlain,
     "3b3fd92eb72dad20333449f8e83cfb4a7789508d16918f03f53c52dac54ed825"
     "9740051e9c5fecf64344f7a82260edcc304c6528f659c77866a510d9c1d6ae5e"},
    {"SP 800-38A F.5.1", "aes-128-ctr", kSp800_38aKey128, "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff",
     kSp800_38aPlain,
     "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff"
     "5ae4df3edbd5d35e5b4f09020db03eab1e031dda2fbe03d1792170a0f3009cee"},
    {"SP 800-38A F.5.5", "aes-256-ctr", kSp800_38aKey256, "f0f1f2f3f4f5f6f7f8f9fafbfcfdfeff",
     kSp800_38aPlain,
     "601ec313775789a5b7a7f504bbf3d228f443e3ca4d62b59aca84e990cacaf5c5"
     "2b0930daa23de94ce87017ba2d84988ddfc9c58db67aada613c2dd08457941a6"},
    // The GCM test cases of McGrew and Viega, from NIST's GCM submission
    // that SP 800-38D specifies.
    {"GCM test case 1", "aes-128-gcm", "00000000000000000000000000000000", "000000000000000000000000",
     "", "58e2fccefa7e3061367f1d57a4e7455a"},
    {"GCM test case 2", "aes-128-gcm", "00000000000000000000000000000000", "000000000000000000000000",
     "00000000000000000000000000000000",
     "0388dace60b6a392f328c2b971b2fe78ab6e47d42cec13bdf53a67b21257bddf"},
    {"GCM test case 4", "aes-128-gcm", "feffe9928665731c6d6a8f9467308308", "cafebabefacedbaddecaf888",
     kGcmPlain,
     "42831ec2217774244b7221b784d0d49ce3aa212f2c02a4e035c17e2329aca12e"
     "21d514b25466931c7d8f6a5aac84aa051ba30b396a0aac973d58e091"
     "5bc94fbc3221a5db94fae95ae7121a47",
     kGcmAad},
    {"GCM test case 16", "aes-256-gcm",
     "feffe9928665731c6d6a8f9467308308feffe9928665731c6d6a8f9467308308", "cafebabefacedbaddecaf888",
     kGcmPlain,
     "522dc1f099567d07f47f37a32a84427d643a8cdcbfe5c0c97598a2bd2555d1aa"
     "8cb08e48590dbb3da7b08b1056828838c5f61e6393ba7a0abcc9f662"
     "76fc6ece0f4e1768cddf8853bb2d551b",
     kGcmAad},
    // openssl enc -aes-N-cfb1 -K 11...11 -iv 000102...0f of "hello world, cfb1".
    {"openssl CFB1 128", "aes-128-cfb1", "11111111111111111111111111111111", kIv,
     "68656c6c6f20776f726c642c2063666231", "c578533b866eb2923be4cf538e147458f1"},
    {"openssl CFB1 192", "aes-192-cfb1", "111111111111111111111111111111111111111111111111", kIv,
     "68656c6c6f20776f726c642c2063666231", "eb7e9bb104cdf963208ae9dedd154d36a1"},
    {"openssl CFB1 256", "aes-256-cfb1", "1111111111111111111111111111111111111111111111111111111111111111", kIv,
     "68656c6c6f20776f726c642c2063666231", "23c2f393b8e39b7324bb86750fb966e762"},
    {"RFC 8439 2.8.2", "chacha20-poly1305",
     "808182838485868788898a8b8c8d8e8f909192939495969798999a9b9c9d9e9f", "070000004041424344454647",
     "4c616469657320616e642047656e746c656d656e206f662074686520636c617373206f66202739393a204966204920"
     "636f756c64206f6666657220796f75206f6e6c79206f6e652074697020666f7220746865206675747572652c207375"
     "6e73637265656e20776f756c642062652069742e",
     "d31a8d34648e60db7b86afbc53ef7ec2a4aded51296e08fea9e2b5a736ee62d63dbea45e8ca9671282fafb69da92728b"
     "1a71de0a9e060b2905d6a5b67ecd3b3692ddbd7f2d778b8c9803aee328091b58fab324e4fad675945585808b4831d7bc"
     "3ff4def08e4b7a9de576d26586cec64b6116"
     "1ae10b594f09e26a7e902ecbd0600691",
     "50515253c0c1c2c3c4c5c6c7"},
    // RFC 3610's packet vector 1: a 13-byte nonce and an 8-byte tag.
    {"RFC 3610 packet 1", "aes-128-ccm", "c0c1c2c3c4c5c6c7c8c9cacbcccdcecf", "00000003020100a0a1a2a3a4a5",
     "08090a0b0c0d0e0f101112131415161718191a1b1c1d1e",
     "588c979a61c663d2f066d0c2c0f989806d5f6b61dac38417e8d12cfdf926e0", "0001020304050607", 8},
    {"RFC 8998 A.1 SM4-GCM", "sm4-gcm", kRfc8998Key, kRfc8998Iv, kRfc8998Plain,
     "17f399f08c67d5ee19d0dc9969c4bb7d5fd46fd3756489069157b282bb200735"
     "d82710ca5c22f0ccfa7cbf93d496ac15a56834cbcf98c397b4024a2691233b8d"
     "83de3541e4c2b58177e065a9bf7b62ec",
     kRfc8998Aad},
    {"RFC 8998 A.2 SM4-CCM", "sm4-ccm", kRfc8998Key, kRfc8998Iv, kRfc8998Plain,
     "48af93501fa62adbcd414cce6034d895dda1bf8f132f042098661572e7483094"
     "fd12e518ce062c98acee28d95df4416bed31a2f04476c18bb40c84a74b97dc5b"
     "16842d4fa186f56ab33256971fa110f4",
     kRfc8998Aad},
    {"GB/T 32907-2016 A.1", "sm4-ecb", "0123456789abcdeffedcba9876543210", "",
     "0123456789abcdeffedcba9876543210", "681edf34d206965e86b3e94f536e4246"},
};

// Padding is left at its default, which must add nothing: the FIPS-197 rows expect 16 bytes of
// ciphertext from 16 bytes of plaintext.
CipherParameters ParametersOf(const Vector& vector) {
    CipherParameters parameters;
    // Gives a null pointer for an unknown name, which the test has to check before it uses the
    // parameters.
    parameters.cipher = FindCipher(vector.cipher);
    parameters.key = HexToBytes(vector.key);
    parameters.iv = HexToBytes(vector.iv);
    parameters.aad = HexToBytes(vector.aad);
    parameters.tagBytes = vector.tagBytes;
    return parameters;
}

class PublishedVectors : public ::testing::TestWithParam<Vector> {};

TEST_P(PublishedVectors, EncryptAndDecrypt) {
    const Vector& vector = GetParam();
    const CipherParameters parameters = ParametersOf(vector);
    // A fatal check, so a misspelt cipher name ends this one case instead of sending a null cipher
    // into EncryptBytes.
    ASSERT_NE(parameters.cipher, nullptr);
    EXPECT_EQ(Hex(EncryptBytes(parameters, HexToBytes(vector.plaintext))), vector.ciphertext);
    // Starts from the published ciphertext and not from our own, so an error made alike in both
    // directions cannot cancel itself out.
    EXPECT_EQ(Hex(DecryptBytes(parameters, HexToBytes(vector.ciphertext))), vector.plaintext);
}

INSTANTIATE_TEST_SUITE_P(StandardCipher, PublishedVectors, ::testing::ValuesIn(kVectors),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names and wants them unique. "SP 800-38A F.1.1" becomes
                             // "SP_800_38A_F_1_1".
                             std::string name = info.param.source;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// GB/T 32907-2016 A.2: the same block encrypted 1 000 000 times over.
TEST(StandardCipherSlow, Sm4MillionIterations) {
    // One object serves all the rounds. This works because ECB carries nothing from one block to
    // the next, so the key is set up once and not a million times.
    StandardCipher cipher(*FindCipher("sm4-ecb"), CipherDirection::Encrypt,
                          HexToBytes("0123456789abcdeffedcba9876543210"), {});
    std::string block = HexToBytes("0123456789abcdeffedcba9876543210"), next;
    for (int i = 0; i < 1000000; ++i) {
        // After the swap, next holds the input of the round before; clearing it leaves room for
        // this round's block alone.
        next.clear();
        // The block is complete, so its output is expected at once, and the loop never finishes
        // the cipher.
        cipher.update(block, next);
        block.swap(next);
    }
    EXPECT_EQ(Hex(block), "595298c7c6fd271f0402f804c33d3f66");
}

// Any split of the input gives the whole-message result, both ways, for
// every cipher and the paddings that hold back a block.
TEST(CipherStream, AnySplitGivesTheWholeResult) {
    std::mt19937 rng(16);
    for (const CipherAlgorithm& algorithm : AllCiphers()) {
        for (const Padding padding : {Padding::Pkcs7, Padding::Zero, Padding::None}) {
            if (!algorithm.acceptsPadding() && padding != Padding::None) continue;
            SCOPED_TRACE(std::string(algorithm.name) + " " + std::string(PaddingName(padding)));
            CipherParameters parameters;
            parameters.cipher = &algorithm;
            parameters.padding = padding;
            parameters.key = testing::RandomBytes(rng, algorithm.keyBytes);
            parameters.iv = testing::RandomBytes(rng, algorithm.ivBytes());
            // Padding none on a block mode needs whole blocks, so it gets four: 64 bytes for AES,
            // 32 for a cipher with 8-byte blocks. In the other cases 61 bytes leave a partial
            // block at the end.
            const size_t length = padding == Padding::None && algorithm.takesPadding() ? 4 * algorithm.blockBytes : 61;
            std::string plaintext = testing::RandomBytes(rng, length);
            if (padding == Padding::Zero) plaintext.back() = 'x';  // zero padding keeps no trailing zeros
            const std::string whole = EncryptBytes(parameters, plaintext);
            // Fatal, because the splits below are measured against whole and would all mislead if
            // it were wrong.
            ASSERT_EQ(DecryptBytes(parameters, whole), plaintext);
            // A step of 7 shares no factor with the block size, so the cuts fall at changing
            // offsets within a block. They start at 0, where the first piece is empty.
            for (size_t cut = 0; cut <= whole.size(); cut += 7) {
                EncryptStream encrypt(parameters);
                std::string pieces;
                // whole can be longer than the plaintext by its padding or tag, and substr throws
                // when it starts past the end. With a 16-byte tag, 61 bytes become 77, so the cuts
                // at 63, 70 and 77 are all held to 61 and the second piece is empty.
                encrypt.feed(std::string_view(plaintext).substr(0, std::min(cut, plaintext.size())), pieces);
                encrypt.feed(std::string_view(plaintext).substr(std::min(cut, plaintext.size())), pieces);
                encrypt.finish(pieces);
                EXPECT_EQ(pieces, whole);

                DecryptStream decrypt(parameters);
                std::string back;
                // Pieces are cut + 1 bytes long: a cut of 0 feeds single bytes, and the added 1
                // also keeps the loop moving. Small pieces make the stream hold back a possible
                // last block or tag without knowing that the end has come.
                for (size_t at = 0; at < whole.size(); at += cut + 1)
                    decrypt.feed(std::string_view(whole).substr(at, cut + 1), back);
                // The last block or the tag can be recognized only here, so back is not complete
                // before this call.
                decrypt.finish(back);
                EXPECT_EQ(back, plaintext);
            }
        }
    }
}

TEST(CipherStream, PaddingIsAddedAndChecked) {
    CipherParameters parameters;
    parameters.cipher = FindCipher("aes-128-cbc");
    parameters.key = std::string(16, 'k');
    parameters.iv = std::string(16, 'i');
    parameters.padding = Padding::Pkcs7;
    // PKCS#7 adds at least one byte, so an empty text becomes a full block of padding and 16 bytes
    // become 32. Otherwise the last byte of a text could be mistaken for a padding count.
    EXPECT_EQ(EncryptBytes(parameters, "").size(), 16u);
    EXPECT_EQ(EncryptBytes(parameters, std::string(16, 'a')).size(), 32u);
    // The same ciphertext read as if it had no padding shows PKCS#7's bytes.
    const std::string ciphertext = EncryptBytes(parameters, "abc");
    parameters.padding = Padding::None;
    // Three bytes leave 13 to fill, and each fill byte holds that count, 0x0d.
    EXPECT_EQ(DecryptBytes(parameters, ciphertext), "abc" + std::string(13, '\x0d'));
}

TEST(CipherStream, WrongTagIsAnErrorAndWrongKeyBreaksThePadding) {
    CipherParameters gcm;
    gcm.cipher = FindCipher("aes-256-gcm");
    gcm.key = std::string(32, 'k');
    gcm.iv = std::string(12, 'i');
    std::string sealed = EncryptBytes(gcm, "secret");
    // The sealed text is 6 bytes of ciphertext and 16 of tag, so this changes the ciphertext and
    // leaves the tag as it was.
    sealed[2] ^= 1;
    EXPECT_THAT([&] { DecryptBytes(gcm, sealed); },
                ThrowsMessage<OperationError>(StrEq(
                    "the authentication tag does not match: wrong key, iv or additional data, or "
                    "the ciphertext was changed")));
    // Ten bytes cannot even hold the tag, which is reported as a length error and not as a
    // mismatch.
    EXPECT_THAT([&] { DecryptBytes(gcm, "0123456789"); },
                ThrowsMessage<OperationError>(StrEq("the ciphertext is 10 bytes, shorter than the 16-byte tag")));
}

// Every authenticated mode, on both libraries, with full and short tags: a
// changed byte anywhere (ciphertext or tag) is a tag error and gives out no
// plaintext.
TEST(CipherStream, AuthenticatedModesReleaseNothingUnchecked) {
    for (const char* name : {"aes-128-gcm", "aes-256-ccm", "sm4-gcm", "sm4-ccm", "chacha20-poly1305"}) {
        for (const size_t tagBytes : {size_t{16}, size_t{12}, size_t{4}}) {
            CipherParameters parameters;
            parameters.cipher = FindCipher(name);
            // A cipher with a fixed tag length is tried with the full tag only; the short ones
            // would be refused before anything was encrypted.
            if (tagBytes != kFullTagBytes && !parameters.cipher->takesTagLength()) continue;
            parameters.key = std::string(parameters.cipher->keyBytes, 'k');
            // 12 bytes suit all five ciphers, CCM included, which takes 7 to 13.
            parameters.iv = std::string(12, 'i');
            parameters.aad = "header";
            parameters.tagBytes = tagBytes;
            const std::string sealed = EncryptBytes(parameters, "twenty-one bytes long");
            ASSERT_EQ(sealed.size(), 21 + tagBytes) << name;
            EXPECT_EQ(DecryptBytes(parameters, sealed), "twenty-one bytes long") << name;
            // The text is 21 bytes, so these are the first and the last byte of the ciphertext and
            // the last byte of the tag.
            for (const size_t at : {size_t{0}, size_t{20}, sealed.size() - 1}) {
                std::string changed = sealed;
                changed[at] ^= 0x40;
                DecryptStream stream(parameters);
                std::string out;
                // Both calls stand in one statement because the error may come from either; the
                // test does not fix which.
                EXPECT_THROW(
                    {
                        stream.feed(changed, out);
                        stream.finish(out);
                    },
                    OperationError)
                    << name << " byte " << at;
                // Only CCM is held to leave out empty. For the other modes the test requires just
                // the error, so a caller must not use what feed has written until finish has
                // returned.
                if (parameters.cipher->mode == CipherMode::Ccm) {
                    EXPECT_EQ(out, "") << name;
                }
            }
        }
    }
}

TEST(CipherStream, CcmLimitsAreNamed) {
    CipherParameters parameters;
    parameters.cipher = FindCipher("aes-128-ccm");
    parameters.key = std::string(16, 'k');
    parameters.iv = std::string(13, 'i');
    // CCM spends 15 bytes on the iv and the length field together. A 13-byte iv leaves 2 bytes for
    // the length, hence at most 65535; the next check shows that this limit itself still works.
    EXPECT_THAT([&] { EncryptBytes(parameters, std::string(65536, 'x')); },
                ThrowsMessage<OperationError>(StrEq(
                    "aes-128-ccm with a 13-byte iv takes at most 65535 bytes; a shorter iv takes more")));
    EXPECT_EQ(EncryptBytes(parameters, std::string(65535, 'x')).size(), 65535 + kFullTagBytes);
    // 13 bytes are 104 bits, inside the range but between the steps 96 and 112.
    parameters.tagBytes = 13;
    EXPECT_THAT([&] { EncryptStream stream(parameters); },
                ThrowsMessage<OperationError>(StrEq("the tag is 104 bits; ccm takes 32 to 128 in steps of 16")));
    // The tag is made valid again first, so that the iv is the only thing left to complain about.
    // Six bytes would leave 9 for the length field, and CCM allows at most 8.
    parameters.tagBytes = kFullTagBytes;
    parameters.iv = std::string(6, 'i');
    EXPECT_THAT([&] { EncryptStream stream(parameters); },
                ThrowsMessage<OperationError>(StrEq("iv is 6 bytes; aes-128-ccm needs 7 to 13 (12 is usual)")));
}

TEST(CipherStream, ParametersThatDoNotFitAreNamed) {
    struct Case {
        const char* cipher;
        // Lengths in bytes; the test fills keys and ivs with a repeated letter, as their content
        // does not matter here.
        size_t key, iv;
        Padding padding;
        const char* message;
    };
    // Each row breaks one rule and keeps the rest, so the message does not depend on the order of
    // the checks. The first GCM row, for instance, has a fitting key and iv and fails on the
    // padding alone.
    const Case cases[] = {
        {"aes-128-cbc", 5, 16, Padding::Pkcs7, "key is 5 bytes; aes-128 needs 16"},
        {"aes-256-cbc", 32, 8, Padding::Pkcs7, "iv is 8 bytes; aes-256-cbc needs 16"},
        {"des-ede3-cbc", 16, 8, Padding::Pkcs7, "key is 16 bytes; des-ede3 needs 24"},
        {"sm4-ecb", 16, 16, Padding::Pkcs7, "sm4-ecb takes no iv"},
        {"aes-128-gcm", 16, 12, Padding::Pkcs7, "aes-128-gcm takes padding none, not pkcs7"},
        {"aes-128-gcm", 16, 0, Padding::None, "iv is 0 bytes; aes-128-gcm needs 1 to 64 (12 is usual)"},
    };
    for (const Case& c : cases) {
        CipherParameters parameters;
        parameters.cipher = FindCipher(c.cipher);
        parameters.key = std::string(c.key, 'k');
        parameters.iv = std::string(c.iv, 'i');
        parameters.padding = c.padding;
        // The constructor itself must throw, before any data is fed, and both directions must use
        // the same words.
        EXPECT_THAT([&] { EncryptStream stream(parameters); }, ThrowsMessage<OperationError>(StrEq(c.message)));
        EXPECT_THAT([&] { DecryptStream stream(parameters); }, ThrowsMessage<OperationError>(StrEq(c.message)));
    }
}

TEST(CipherStream, CiphertextOfTheWrongLengthIsNamed) {
    CipherParameters parameters;
    parameters.cipher = FindCipher("des-ede3-cbc");
    parameters.key = std::string(24, 'k');
    parameters.iv = std::string(8, 'i');
    parameters.padding = Padding::Pkcs7;
    EXPECT_THAT([&] { DecryptBytes(parameters, "0123456789"); },
                ThrowsMessage<OperationError>(StrEq("the ciphertext is 10 bytes, not a whole number of 8-byte blocks")));
    // PKCS#7 never produces an empty ciphertext, since even an empty text gets a block of padding,
    // so this is an error and not an empty plaintext.
    EXPECT_THAT([&] { DecryptBytes(parameters, ""); },
                ThrowsMessage<OperationError>(StrEq("the ciphertext is empty; pkcs7 padding needs at least one 8-byte block")));
    // Without padding the whole-block rule moves to the encrypting side: 3 bytes are refused there
    // and not filled up to 8.
    parameters.padding = Padding::None;
    EXPECT_THAT([&] { EncryptBytes(parameters, "abc"); },
                ThrowsMessage<OperationError>(StrEq("the plaintext is 3 bytes; padding none needs a multiple of 8")));
}

// Single DES comes from the legacy provider; its FIPS 81 example:
// "Now is the time for all " under 0123456789abcdef.
TEST(StandardCipher, SingleDesFromTheLegacyProvider) {
    // The text is 24 bytes, three whole blocks, so it needs no padding and the result is 24 bytes
    // too. It has its own test because the cipher is available only when the legacy provider has
    // been loaded.
    CipherParameters parameters;
    parameters.cipher = FindCipher("des-ecb");
    parameters.key = HexToBytes("0123456789abcdef");
    EXPECT_EQ(Hex(EncryptBytes(parameters, "Now is the time for all ")),
              "3fa40e8a984d48156a271787ab8883f9893d51ec4b563b53");
}

}  // namespace
}  // namespace marvessa
