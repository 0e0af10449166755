#include "digests/DigestText.h"

#include "encodings/Gbk.h"
#include "common/Hex.h"
#include "common/Utf8.h"
#include "digests/StandardDigest.h"

#include <openssl/crypto.h>

#include <array>

namespace marvessa {

namespace {

// The digests read the text's UTF-8 bytes, which the command line passes on
// without decoding them. ASCII is its own byte under every rule here, so runs
// of it go to the digest as they are; the bytes are taken this many at a time,
// so that a run is still in the first-level cache when the digest reads it.
constexpr std::size_t kPieceBytes = 8192;

bool IsAscii(std::string_view bytes) {
    unsigned char any = 0;
    for (const char byte : bytes) any |= static_cast<unsigned char>(byte);
    return any < 0x80;
}

// The MD5 and MD4 bytes of UTF-8: one per UTF-16 unit, so one per ASCII byte,
// "?" per sequence of a character in the Basic Multilingual Plane and "??"
// per sequence of a character beyond it (a surrogate pair). The rule looks at
// one byte at a time, so pieces may cut sequences anywhere. Answers the end
// of what it wrote: at most two bytes for each byte read.
char* ToSevenBitAscii(std::string_view utf8, char* out) {
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            *out++ = c;
        } else if (byte >= 0xC0) {  // a lead byte; continuation bytes give nothing
            *out++ = '?';
            if (byte >= 0xF0) *out++ = '?';
        }
    }
    return out;
}

void AppendHexDigits(std::string_view bytes, bool lowerCase, std::u16string& out) {
    AppendHex(bytes, out, lowerCase ? HexCase::Lower : HexCase::Upper);
}

// MD5 or MD4 of the text's units, one byte each.
class SevenBitTextDigest final : public TextTransform {
  public:
    SevenBitTextDigest(const DigestAlgorithm& algorithm, DigestTextForm form)
        : form_(form), digest_(algorithm) {}
    ~SevenBitTextDigest() override { OPENSSL_cleanse(bytes_.data(), bytes_.size()); }

    TextInput input() const override { return TextInput::Utf8Bytes; }

    void feedUtf8(std::string_view utf8, std::u16string&) override {
        for (std::size_t start = 0; start < utf8.size(); start += kPieceBytes) {
            const std::string_view piece = utf8.substr(start, kPieceBytes);
            if (IsAscii(piece)) {
                digest_.feed(piece);
            } else {
                const char* const end = ToSevenBitAscii(piece, bytes_.data());
                digest_.feed({bytes_.data(), static_cast<std::size_t>(end - bytes_.data())});
            }
        }
    }

    void finish(std::u16string& out) override {
        std::string digest = digest_.finish();
        std::u16string hex;
        AppendHexDigits(digest, form_.lowerCase, hex);
        out += form_.middle16 ? MiddleOfDigestHex(hex) : std::u16string_view(hex);
        OPENSSL_cleanse(digest.data(), digest.size());
    }

  private:
    DigestTextForm form_;
    StandardDigest digest_;
    std::array<char, 2 * kPieceBytes> bytes_;
};

// SHA-1 of the text's code page 936 bytes, a bounded piece at a time.
class Sha1TextDigest final : public TextTransform {
  public:
    explicit Sha1TextDigest(Sha1TextForm form) : form_(form), digest_(*FindDigest("sha1")) {}
    ~Sha1TextDigest() override { OPENSSL_cleanse(encoded_.data(), encoded_.size()); }

    TextInput input() const override { return TextInput::Utf8Bytes; }

    void feedUtf8(std::string_view utf8, std::u16string&) override {
        for (std::size_t start = 0; start < utf8.size(); start += kPieceBytes) {
            const std::string_view piece = utf8.substr(start, kPieceBytes);
            if (gbk_.idle() && IsAscii(piece)) {
                digest_.feed(piece);  // ASCII is its own code page 936 bytes
                continue;
            }
            digestEncoded(gbk_.encode(piece, encoded_.data()));
        }
    }

    void finish(std::u16string& out) override {
        digestEncoded(gbk_.finish(encoded_.data()));
        std::string digest = digest_.finish();
        AppendHexDigits(digest, form_.lowerCase, out);
        OPENSSL_cleanse(digest.data(), digest.size());
    }

  private:
    void digestEncoded(const char* end) {
        digest_.feed({encoded_.data(), static_cast<std::size_t>(end - encoded_.data())});
    }

    Sha1TextForm form_;
    StandardDigest digest_;
    Utf8ToGbkEncoder gbk_;
    std::array<char, Utf8ToGbkEncoder::MaxBytesFor(kPieceBytes)> encoded_;
};

const DigestAlgorithm& Md5Algorithm() {
    static const DigestAlgorithm& md5 = *FindDigest("md5");
    return md5;
}

}  // namespace

std::unique_ptr<TextTransform> MakeMd5TextDigest(DigestTextForm form) {
    return std::make_unique<SevenBitTextDigest>(Md5Algorithm(), form);
}

std::unique_ptr<TextTransform> MakeMd4TextDigest(DigestTextForm form) {
    return std::make_unique<SevenBitTextDigest>(kMd4Digest, form);
}

std::unique_ptr<TextTransform> MakeSha1TextDigest(Sha1TextForm form) {
    return std::make_unique<Sha1TextDigest>(form);
}

std::u16string Md5OfText(std::u16string_view text, DigestTextForm form) {
    SevenBitTextDigest digest(Md5Algorithm(), form);
    return TransformWhole(digest, text);
}

std::u16string Md4OfText(std::u16string_view text, DigestTextForm form) {
    SevenBitTextDigest digest(kMd4Digest, form);
    return TransformWhole(digest, text);
}

std::u16string Sha1OfText(std::u16string_view text, Sha1TextForm form) {
    Sha1TextDigest digest(form);
    return TransformWhole(digest, text);
}

}  // namespace marvessa
