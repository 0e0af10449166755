#pragma once

#include "digests/DigestMemoryStream.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace marvessa {

// Turns a text into the bytes a digest is taken of.
using TextEncoder = std::string (*)(std::u16string_view);

// The default text encoding of HashString: one byte per UTF-16 unit, the unit
// itself up to U+007F and "?" (0x3F) for every other unit, each surrogate half
// included. So "中国" is digested as 3F 3F.
std::string SevenBitAsciiBytes(std::u16string_view text);

// One running digest inside an external digest provider. Destroying it closes
// it, whether or not Final ran, so a failed read never leaks a context.
class DigestProviderContext {
  public:
    virtual ~DigestProviderContext() = default;
    virtual void Update(std::string_view bytes) = 0;
    // The digest bytes of everything passed to Update.
    virtual std::string Final() = 0;
};

// Root of the digest classes. A digest object carries nothing from one
// computation to the next. The virtual constructor of the original class
// tree (`Create`) is each class's C++ constructor here.
// Throws std::invalid_argument for a negative byte count.
void CheckDigestSize(std::int64_t size);

class TIdHash {
  public:
    virtual ~TIdHash() = default;

    // The digest of the next `size` bytes of the stream; a stream that holds
    // fewer raises StreamError, a negative size std::invalid_argument.
    virtual std::string DigestOfStream(DigestMemoryStream& stream, std::int64_t size) = 0;
    virtual std::u16string DigestToHexText(std::string_view digest) const = 0;
    virtual bool IsAvailable() const { return true; }

    // The digest of ASrc's bytes in ADestEncoding, or in SevenBitAsciiBytes
    // when no encoding is given.
    std::string HashString(std::u16string_view ASrc, TextEncoder ADestEncoding = nullptr);
    std::u16string HashStringAsHex(std::u16string_view AStr, TextEncoder ADestEncoding = nullptr);

    // The digest of the stream's bytes from its position to its end.
    std::string HashStream(DigestMemoryStream& AStream);
    // Moves to AStartPos first unless it is negative; digests at most ASize
    // bytes unless ASize is negative.
    std::string HashStream(DigestMemoryStream& AStream, std::int64_t AStartPos, std::int64_t ASize);
};

// A digest that an external provider can compute.
class TIdHashIntF : public TIdHash {
  public:
    // The provider path: the stream is handed over in chunks of at most
    // 2,048 bytes.
    std::string DigestOfStream(DigestMemoryStream& stream, std::int64_t size) override;
    // All digest bytes, two upper-case hex digits each.
    std::u16string DigestToHexText(std::string_view digest) const override;
    bool IsAvailable() const override { return IsIntfAvailable(); }

    virtual std::unique_ptr<DigestProviderContext> OpenProviderContext() = 0;
    // Whether an external digest provider is bound. This build binds none:
    // the digests are part of the system and need nothing else.
    virtual bool IsIntfAvailable() const { return false; }
};

// A digest with a built-in implementation, used whenever no provider is bound.
class TIdHashNativeAndIntF : public TIdHashIntF {
  public:
    std::string DigestOfStream(DigestMemoryStream& stream, std::int64_t size) override;
    // The built-in path always runs, so the digest is always available (the
    // provider's answer alone would call a working digest unavailable).
    bool IsAvailable() const override { return true; }
    virtual std::string BuiltInDigestOfStream(DigestMemoryStream& stream, std::int64_t size);
};

}  // namespace marvessa
