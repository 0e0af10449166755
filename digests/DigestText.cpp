#include "digests/DigestText.h"

#include "common/Ansi.h"
#include "common/Surrogates.h"
#include "digests/Md4.h"
#include "digests/Md5.h"
#include "digests/Sha1.h"
#include "digests/WipeMemory.h"

#include <array>
#include <span>

namespace marvessa {

namespace {

// Units are turned into bytes this many at a time, so that the bytes are
// still in the first-level cache when the digest reads them.
constexpr std::size_t kPieceUnits = 4096;

// Writes the MD5 and MD4 bytes of the units. (Written so that compilers
// make it a few vector instructions per sixteen units.)
void ToSevenBitAscii(std::u16string_view units, char* out) {
    for (std::size_t i = 0; i < units.size(); ++i)
        out[i] = (units[i] & 0xFF80) != 0 ? '?' : static_cast<char>(units[i]);
}

// Writes the low byte of every unit and answers whether all were ASCII, in
// one pass that compilers vectorise; for text that is not ASCII the bytes
// are thrown away, a small cost beside encoding it.
bool NarrowIfAscii(std::u16string_view units, char* out) {
    char16_t any = 0;
    for (std::size_t i = 0; i < units.size(); ++i) {
        any |= units[i];
        out[i] = static_cast<char>(units[i]);
    }
    return any < 0x80;
}

void AppendHexDigits(std::span<const std::uint8_t> bytes, bool lowerCase, std::u16string& out) {
    const char* const digits = lowerCase ? "0123456789abcdef" : "0123456789ABCDEF";
    for (const std::uint8_t byte : bytes) {
        out += static_cast<char16_t>(digits[byte >> 4]);
        out += static_cast<char16_t>(digits[byte & 0x0F]);
    }
}

// MD5 or MD4 of the text's units, one byte each.
template <class Context, void (*Init)(Context&), void (*Update)(Context&, std::string_view),
          void (*Final)(Context&, Md4FamilyDigest&)>
class SevenBitTextDigest final : public TextTransform {
  public:
    explicit SevenBitTextDigest(DigestTextForm form) : form_(form) { Init(context_); }
    ~SevenBitTextDigest() override {
        WipeMemory(&context_, sizeof context_);
        WipeMemory(bytes_.data(), bytes_.size());
    }

    void feed(std::u16string_view units, std::u16string&) override {
        while (!units.empty()) {
            const std::u16string_view piece = units.substr(0, kPieceUnits);
            ToSevenBitAscii(piece, bytes_.data());
            Update(context_, {bytes_.data(), piece.size()});
            units.remove_prefix(piece.size());
        }
    }

    void finish(std::u16string& out) override {
        Md4FamilyDigest digest;
        Final(context_, digest);
        // Characters 9 to 24 of the 32 hex digits are digest bytes 4 to 11.
        const std::span<const std::uint8_t> shown =
            form_.middle16 ? std::span(digest).subspan(4, 8) : std::span(digest);
        AppendHexDigits(shown, form_.lowerCase, out);
        WipeMemory(digest.data(), digest.size());
    }

  private:
    DigestTextForm form_;
    Context context_;
    std::array<char, kPieceUnits> bytes_;
};

using Md5TextDigest = SevenBitTextDigest<Md5Context, Md5Init, Md5Update, Md5Final>;
using Md4TextDigest = SevenBitTextDigest<Md4Context, Md4Init, Md4Update, Md4Final>;

// SHA-1 of the text's code page 936 bytes.
class Sha1TextDigest final : public TextTransform {
  public:
    explicit Sha1TextDigest(Sha1TextForm form) : form_(form) {
        Sha1Init(context_);
        encoded_.reserve(2 * kPieceUnits + 1);
    }
    ~Sha1TextDigest() override {
        WipeMemory(&context_, sizeof context_);
        WipeMemory(ascii_.data(), ascii_.size());
        encoded_.resize(encoded_.capacity());
        WipeMemory(encoded_.data(), encoded_.size());
    }

    void feed(std::u16string_view units, std::u16string&) override {
        while (!units.empty()) {
            const std::u16string_view piece = units.substr(0, kPieceUnits);
            // ASCII is its own code page 936 bytes, unless the encoder holds a
            // high surrogate from the piece before: then a "?" comes first.
            if (!encoderHoldsHighSurrogate_ && NarrowIfAscii(piece, ascii_.data())) {
                Sha1Update(context_, {ascii_.data(), piece.size()});
            } else {
                encoded_.clear();
                ansi_.encode(piece, encoded_);
                Sha1Update(context_, encoded_);
                encoderHoldsHighSurrogate_ = IsHighSurrogate(piece.back());
            }
            units.remove_prefix(piece.size());
        }
    }

    void finish(std::u16string& out) override {
        encoded_.clear();
        ansi_.finish(encoded_);
        Sha1Update(context_, encoded_);
        Sha1Digest digest;
        Sha1Final(context_, digest);
        AppendHexDigits(digest, form_.lowerCase, out);
        WipeMemory(digest.data(), digest.size());
    }

  private:
    Sha1TextForm form_;
    Sha1Context context_;
    AnsiEncoder ansi_;
    // The encoder waits to see whether a low surrogate follows a high one.
    bool encoderHoldsHighSurrogate_ = false;
    std::array<char, kPieceUnits> ascii_;
    std::string encoded_;
};

}  // namespace

std::unique_ptr<TextTransform> MakeMd5TextDigest(DigestTextForm form) {
    return std::make_unique<Md5TextDigest>(form);
}

std::unique_ptr<TextTransform> MakeMd4TextDigest(DigestTextForm form) {
    return std::make_unique<Md4TextDigest>(form);
}

std::unique_ptr<TextTransform> MakeSha1TextDigest(Sha1TextForm form) {
    return std::make_unique<Sha1TextDigest>(form);
}

std::u16string Md5OfText(std::u16string_view text, DigestTextForm form) {
    Md5TextDigest digest(form);
    return TransformWhole(digest, text);
}

std::u16string Md4OfText(std::u16string_view text, DigestTextForm form) {
    Md4TextDigest digest(form);
    return TransformWhole(digest, text);
}

std::u16string Sha1OfText(std::u16string_view text, Sha1TextForm form) {
    Sha1TextDigest digest(form);
    return TransformWhole(digest, text);
}

std::string SevenBitAsciiBytes(std::u16string_view text) {
    std::string bytes(text.size(), '\0');
    ToSevenBitAscii(text, bytes.data());
    return bytes;
}

}  // namespace marvessa
