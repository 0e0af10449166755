// What the three digest contexts have in common: pieces of any size, the bit
// length in the last block, and no message bytes left behind.

// OpenSSL's low-level digest functions keep the bit count in two halves a
// test can set; they are deprecated in OpenSSL 3 but still there.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "digests/Md4.h"
#include "digests/Md5.h"
#include "digests/Sha1.h"
#include "tests/support/OpenSslPeer.h"
#include "tests/support/RandomBytes.h"

#include <openssl/md4.h>
#include <openssl/md5.h>
#include <openssl/sha.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <type_traits>

namespace marvessa {
namespace {

using testing::OpenSslDigest;
using testing::RandomBytes;

// OpenSSL's own context, started as if `before` bytes (whole blocks) had gone
// through without changing the chaining state, then given `bytes`.
template <class Context, std::size_t kSize>
std::string OpenSslAfter(std::uint64_t before, std::string_view bytes, int (*init)(Context*),
                         int (*update)(Context*, const void*, size_t),
                         int (*final)(unsigned char*, Context*)) {
    Context context;
    init(&context);
    // OpenSSL counts bits in two 32-bit halves. For before = 2^29 the product is 2^32, giving Nl =
    // 0 and Nh = 1. No bytes are buffered after init, which is why before has to be a multiple of
    // 64.
    context.Nl = static_cast<decltype(context.Nl)>(before * 8);
    context.Nh = static_cast<decltype(context.Nh)>(before * 8 >> 32);
    update(&context, bytes.data(), bytes.size());
    std::string digest(kSize, '\0');
    final(reinterpret_cast<unsigned char*>(digest.data()), &context);
    return digest;
}

// Adapter that gives one digest the member names the typed tests use, so that a single test body
// serves all the algorithms. The OpenSSL names in it pick the peer to compare with.
struct Md5Algorithm {
    using Context = Md5Context;
    using Digest = Md5Digest;
    static constexpr const char* kName = "Md5";
    static constexpr const char* kOpenSslName = "MD5";
    static void Init(Context& context) { Md5Init(context); }
    static void Update(Context& context, std::string_view bytes) { Md5Update(context, bytes); }
    static void Final(Context& context, Digest& digest) { Md5Final(context, digest); }
    static std::string OpenSslAfter(std::uint64_t before, std::string_view bytes) {
        // The qualification is needed: inside this struct the plain name finds the static member,
        // which hides the function template.
        return marvessa::OpenSslAfter<MD5_CTX, MD5_DIGEST_LENGTH>(before, bytes, MD5_Init,
                                                                  MD5_Update, MD5_Final);
    }
};

struct Md4Algorithm {
    using Context = Md4Context;
    using Digest = Md4Digest;
    static constexpr const char* kName = "Md4";
    static constexpr const char* kOpenSslName = "MD4";
    static void Init(Context& context) { Md4Init(context); }
    static void Update(Context& context, std::string_view bytes) { Md4Update(context, bytes); }
    static void Final(Context& context, Digest& digest) { Md4Final(context, digest); }
    static std::string OpenSslAfter(std::uint64_t before, std::string_view bytes) {
        return marvessa::OpenSslAfter<MD4_CTX, MD4_DIGEST_LENGTH>(before, bytes, MD4_Init,
                                                                  MD4_Update, MD4_Final);
    }
};

// The template argument makes each SHA-1 implementation a type of its own, so both go through the
// same tests. Only Init is told which one to use; Update and Final get just the context.
template <Sha1Implementation kImplementation>
struct Sha1Algorithm {
    using Context = Sha1Context;
    using Digest = Sha1Digest;
    static constexpr const char* kName =
        kImplementation == Sha1Implementation::Portable ? "Sha1Portable" : "Sha1ShaExtensions";
    static constexpr const char* kOpenSslName = "SHA1";
    static void Init(Context& context) { Sha1Init(context, kImplementation); }
    static void Update(Context& context, std::string_view bytes) { Sha1Update(context, bytes); }
    static void Final(Context& context, Digest& digest) { Sha1Final(context, digest); }
    static std::string OpenSslAfter(std::uint64_t before, std::string_view bytes) {
        return marvessa::OpenSslAfter<SHA_CTX, SHA_DIGEST_LENGTH>(before, bytes, SHA1_Init,
                                                                  SHA1_Update, SHA1_Final);
    }
};

using PortableSha1 = Sha1Algorithm<Sha1Implementation::Portable>;
using ExtensionsSha1 = Sha1Algorithm<Sha1Implementation::ShaExtensions>;

// Fixture shared by the typed tests. It holds one context that the tests start anew with Init
// before every message.
template <class Algorithm>
class DigestContext : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping here keeps the test body from running, so the SHA extension code is not started
        // on a processor that lacks it. The other algorithms pass straight through.
        if (std::is_same_v<Algorithm, ExtensionsSha1> &&
            !Sha1ImplementationAvailable(Sha1Implementation::ShaExtensions))
            GTEST_SKIP() << "this processor has no SHA extensions";
    }

    // Finishes the held context and returns the raw digest as a string, ready to compare with
    // OpenSSL's. Final wipes the context, so Init must come before any further Update.
    std::string final() {
        typename Algorithm::Digest digest;
        Algorithm::Final(context, digest);
        return std::string(digest.begin(), digest.end());
    }

    typename Algorithm::Context context;
};

using Algorithms = ::testing::Types<Md5Algorithm, Md4Algorithm, PortableSha1, ExtensionsSha1>;
// Supplies readable suffixes for the test names in place of type indexes; the index passed in is
// ignored.
struct AlgorithmName {
    template <class Algorithm>
    static std::string GetName(int) {
        return Algorithm::kName;
    }
};
TYPED_TEST_SUITE(DigestContext, Algorithms, AlgorithmName);

TYPED_TEST(DigestContext, UpdatesSplitAtEveryPointMatchOpenSsl) {
    std::mt19937 rng(2);
    // 200 bytes make three whole 64-byte blocks and 8 more, so the splits leave every possible
    // fill of a block between the two updates, and the first and last split pass an empty piece.
    const std::string bytes = RandomBytes(rng, 200);
    const std::string expected = OpenSslDigest(TypeParam::kOpenSslName, bytes);
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
        SCOPED_TRACE(split);
        // The previous round's Final has cleared the context, so each split needs a fresh start.
        TypeParam::Init(this->context);
        TypeParam::Update(this->context, std::string_view(bytes).substr(0, split));
        TypeParam::Update(this->context, std::string_view(bytes).substr(split));
        EXPECT_EQ(this->final(), expected);
    }
}

bool AllZero(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    return std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; });
}

TYPED_TEST(DigestContext, WipesTheBlockAfterEachCompressionAndTheRecordAtTheEnd) {
    auto& context = this->context;
    TypeParam::Init(context);
    TypeParam::Update(context, std::string(60, 'k'));
    TypeParam::Update(context, std::string(10, 'k'));  // completes the held block, 6 bytes over
    EXPECT_EQ(context.size, 70u);
    // Four of the ten bytes fill the block and the other six go to its front. Positions 6 to 63
    // would still show 'k' if the compressed block had not been cleared.
    EXPECT_TRUE(AllZero(context.block + 6, sizeof context.block - 6));
    this->final();
    // The check spans the whole object, so the chaining state and the length must be zero along
    // with the block.
    EXPECT_TRUE(AllZero(&context, sizeof context));
}

TYPED_TEST(DigestContext, WritesTheBitLengthModulo2To64) {
    // Each value is a multiple of 64, standing for whole blocks already processed. From 2^29 - 64,
    // another 100 bytes bring the count to 2^32 + 288 bits; from 2^61 - 64 the same 100 wrap it to
    // 288.
    const std::uint64_t befores[] = {
        0,
        std::uint64_t{1} << 29,           // 2^32 bits: the low half is zero
        (std::uint64_t{1} << 29) - 64,    // the count carries into the high half
        std::uint64_t{0x123456789} << 6,  // both halves busy
        (std::uint64_t{1} << 61) - 64,    // the count wraps past 2^64
    };
    for (const std::uint64_t before : befores)
        for (const std::size_t size : {0, 1, 55, 56, 100}) {
            SCOPED_TRACE(std::to_string(before) + " + " + std::to_string(size));
            const std::string bytes(size, 'q');
            TypeParam::Init(this->context);
            // Must follow Init, which starts the context over. Only the count is changed and the
            // chaining state stays at its initial value, as on the OpenSSL side, so the digests
            // agree only if both write the same length.
            this->context.size = before;
            TypeParam::Update(this->context, bytes);
            EXPECT_EQ(this->final(), TypeParam::OpenSslAfter(before, bytes));
        }
}

}  // namespace
}  // namespace marvessa
