/*
 * Checks the digests that are looked up by name, and the HMACs built on them, against published
 * vectors. FindDigest turns a name into a DigestAlgorithm, which DigestBytes and HmacBytes use for
 * a whole message and StandardDigest and StandardHmac for one fed in pieces. The last test ties
 * the two ways together: for each algorithm AllDigests lists, a message cut in two must give the
 * result of the whole.
 */
#include "common/Errors.h"
#include "common/Hex.h"
#include "digests/StandardDigest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace marvessa {
namespace {

using ::testing::StrEq;
using ::testing::ThrowsMessage;

// The vectors are written in lower case and BytesToHex gives upper, so the result is lowered
// before comparing. The cast to unsigned char is needed because std::tolower is undefined for
// negative values other than EOF.
std::string Hex(std::string_view bytes) {
    std::string hex = BytesToHex(bytes);
    for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return hex;
}

std::string Repeat(std::string_view text, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i) out += text;
    return out;
}

struct DigestVector {
    // Names the origin of the vector in failure traces; it takes no part in the check.
    const char* source;
    // The name passed to FindDigest, so it must be spelled exactly as the lookup knows it.
    const char* digest;
    std::string message;
    const char* expected;
};

// The 64-byte SM3 message fills one block, which leaves the padding to a second. The CRC rows fix
// the byte order as well: "cbf43926" means that the most significant byte, 0xCB, comes first.
const DigestVector kDigestVectors[] = {
    {"RFC 1321", "md5", "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"FIPS 180-2 B.1", "sha1", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"FIPS 180-2 C", "sha224", "abc", "23097d223405d8228642a477bda255b32aadbce4bda0b3f7e36c9da7"},
    {"FIPS 180-2 B.1", "sha256", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"FIPS 180-2 D.1", "sha384", "abc",
     "cb00753f45a35e8bb5a03d699ac65007272c32ab0eded1631a8b605a43ff5bed8086072ba1e7cc2358baeca134c825a7"},
    {"FIPS 180-2 C.1", "sha512", "abc",
     "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
     "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    {"NIST SHA-512/224 example", "sha512-224", "abc", "4634270f707b6a54daae7530460842e20e37ed265ceee9a43e8924aa"},
    {"NIST SHA-512/256 example", "sha512-256", "abc",
     "53048e2681941ef99b2e29b76b4c7dabe4c2d0c634fc6d46e0e2f13107e7af23"},
    {"NIST SHA-3 example", "sha3-224", "abc", "e642824c3f8cf24ad09234ee7d3c766fc9a3a5168d0c94ad73b46fdf"},
    {"NIST SHA-3 example", "sha3-256", "abc", "3a985da74fe225b2045c172d6bd390bd855f086e3e9d525b46bfe24511431532"},
    {"NIST SHA-3 example", "sha3-256", "", "a7ffc6f8bf1ed76651c14756a061d662f580ff4de43b49fa82d80a4b80f8434a"},
    {"NIST SHA-3 example", "sha3-384", "abc",
     "ec01498288516fc926459f58e2c6ad8df9b473cb0fc08c2596da7cf0e49be4b298d88cea927ac7f539f1edf228376d25"},
    {"NIST SHA-3 example", "sha3-512", "abc",
     "b751850b1a57168a5693cd924b6b096e08f621827444f70d884f5d0240d2712e"
     "10e116e9192af3c91a7ec57647e3934057340b4cf408d5a56592f8274eec53f0"},
    {"GB/T 32905-2016 A.1", "sm3", "abc", "66c7f0f462eeedd9d1f2d46bdc10e4e24167c4875cf2f7a2297da02b8f4ba8e0"},
    {"GB/T 32905-2016 A.2", "sm3", Repeat("abcd", 16),
     "debe9ff92275b8a138604889c18e5a4d6fdb70e5387e5765293dcba39c0c5732"},
    {"RFC 7693 A", "blake2b-512", "abc",
     "ba80a53f981c4d0d6a2797b69f12f6e94c212f14685ac4b74b12bb6fdbffa2d1"
     "7d87c5392aab792dc252d5de4533cc9518d38aa8dbf1925ab92386edd4009923"},
    {"RFC 7693 B", "blake2s-256", "abc", "508c5e8c327c14e2e1a72ba34eeb452f37458b209ed63a294d999b4c86675982"},
    {"CRC-32/ISO-HDLC check", "crc32", "123456789", "cbf43926"},
    {"CRC-32 of nothing", "crc32", "", "00000000"},
};

TEST(StandardDigest, PublishedVectors) {
    for (const DigestVector& vector : kDigestVectors) {
        SCOPED_TRACE(std::string(vector.source) + " " + vector.digest);
        const DigestAlgorithm* algorithm = FindDigest(vector.digest);
        // Ends the test when the name is unknown, since the pointer is dereferenced next.
        ASSERT_NE(algorithm, nullptr);
        const std::string digest = DigestBytes(*algorithm, vector.message);
        EXPECT_EQ(Hex(digest), vector.expected);
        // Checks the declared size against the real output: for sha512-224, 56 hex digits mean
        // that `bytes` must be 28.
        EXPECT_EQ(digest.size(), algorithm->bytes);
    }
}

struct HmacVector {
    const char* source;
    const char* digest;
    std::string key;
    std::string message;
    const char* expected;
};

// The keys must stay above the table. Objects in one file are initialized in order of definition,
// and the table copies these strings while it is being built.
const std::string kKey1(20, '\x0b');
// At 131 bytes the key is longer than SHA-256's 64-byte block, so HMAC first replaces it by its
// digest; a key of up to one block is padded with zeros instead.
const std::string kKey6(131, '\xaa');
const HmacVector kHmacVectors[] = {
    {"RFC 4231 4.2", "sha224", kKey1, "Hi There", "896fb1128abbdf196832107cd49df33f47b4b1169912ba4f53684b22"},
    {"RFC 4231 4.2", "sha256", kKey1, "Hi There",
     "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
    {"RFC 4231 4.2", "sha384", kKey1, "Hi There",
     "afd03944d84895626b0825f4ab46907f15f9dadbe4101ec682aa034c7cebc59cfaea9ea9076ede7f4af152e8b2fa9cb6"},
    {"RFC 4231 4.2", "sha512", kKey1, "Hi There",
     "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cde"
     "daa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854"},
    {"RFC 4231 4.3", "sha256", "Jefe", "what do ya want for nothing?",
     "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
    {"RFC 4231 4.3", "sha512", "Jefe", "what do ya want for nothing?",
     "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea250554"
     "9758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737"},
    {"RFC 4231 4.7", "sha256", kKey6, "Test Using Larger Than Block-Size Key - Hash Key First",
     "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
};

TEST(StandardHmac, Rfc4231Vectors) {
    for (const HmacVector& vector : kHmacVectors) {
        SCOPED_TRACE(std::string(vector.source) + " " + vector.digest);
        // A digest name in this table must be one FindDigest knows, as its result is dereferenced
        // at once.
        EXPECT_EQ(Hex(HmacBytes(*FindDigest(vector.digest), vector.key, vector.message)), vector.expected);
    }
}

TEST(StandardHmac, CrcIsNoHash) {
    // Nothing is fed or finished, so the error has to come as soon as the object is built. StrEq
    // compares the whole message, which makes its wording, with the name of the algorithm, part of
    // what is tested.
    EXPECT_THAT([] { StandardHmac hmac(*FindDigest("crc32"), "k"); },
                ThrowsMessage<OperationError>(StrEq("hmac needs a hash; crc32 is a checksum")));
}

// Any split of the input gives the whole-message digest, for every digest and HMAC.
TEST(StandardDigest, AnySplitGivesTheWholeDigest) {
    std::mt19937 rng(7);
    std::string message(1000, '\0');
    // The conversion keeps the low 8 bits of each random number, so the message holds arbitrary
    // bytes, zeros included.
    for (char& c : message) c = static_cast<char>(rng());
    for (const DigestAlgorithm& algorithm : AllDigests()) {
        SCOPED_TRACE(algorithm.name);
        const std::string whole = DigestBytes(algorithm, message);
        // 63, 64 and 65 lie around the end of a 64-byte block and 127 one byte short of a 128-byte
        // one. 0 and 1000 make the first or the second piece empty. A cut may not exceed 1000,
        // because substr throws when it starts past the end.
        for (size_t cut : {0, 1, 63, 64, 65, 127, 500, 1000}) {
            // New objects are built for each cut, so no state passes from a finished digest to the
            // next.
            StandardDigest digest(algorithm);
            digest.feed(std::string_view(message).substr(0, cut));
            digest.feed(std::string_view(message).substr(cut));
            EXPECT_EQ(digest.finish(), whole);
            // A checksum such as crc32 has no HMAC, and building one would throw.
            if (!algorithm.hash()) continue;
            StandardHmac hmac(algorithm, "key");
            hmac.feed(std::string_view(message).substr(0, cut));
            hmac.feed(std::string_view(message).substr(cut));
            EXPECT_EQ(hmac.finish(), HmacBytes(algorithm, "key", message));
        }
    }
}

}  // namespace
}  // namespace marvessa
