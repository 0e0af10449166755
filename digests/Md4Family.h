#pragma once

#include "digests/IdHash.h"

#include <cstdint>
#include <memory>
#include <string>

namespace marvessa {

// A digest that compresses 64-byte blocks.
class TIdHashMessageDigest : public TIdHashNativeAndIntF {
  public:
    // Folds FCBuffer into the chaining state.
    virtual void CompressBlock() = 0;
    // Zero-fills FCBuffer, so no message bytes stay behind after a digest.
    virtual void WipeBlockBuffer();

  protected:
    std::string FCBuffer;  // the current 64-byte block
};

// The chaining state of MD4 and MD5.
struct T4x4LongWordRecord {
    std::uint32_t A, B, C, D;
};

// MD4 (RFC 1320). Padding, length and output are shared with MD5 (RFC 1321):
// only the compression function differs.
class TIdHashMessageDigest4 : public TIdHashMessageDigest {
  public:
    static constexpr std::size_t kBlockSize = 64;
    static constexpr std::size_t kDigestSize = 16;

    TIdHashMessageDigest4();

    std::unique_ptr<DigestProviderContext> OpenProviderContext() override;
    std::string BuiltInDigestOfStream(DigestMemoryStream& stream, std::int64_t size) override;
    void CompressBlock() override;

  protected:
    T4x4LongWordRecord FState{};
};

// MD5 (RFC 1321).
class TIdHashMessageDigest5 : public TIdHashMessageDigest4 {
  public:
    std::unique_ptr<DigestProviderContext> OpenProviderContext() override;
    void CompressBlock() override;
};

}  // namespace marvessa
