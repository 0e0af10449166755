#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace marvessa {

// What a decoder does with bytes that are not well-formed UTF-8.
enum class Utf8Policy {
    Strict,   // fail the whole text with EncodingError
    Lenient,  // one U+FFFD per maximal ill-formed subsequence
};

// U+FFFD, what stands for a character that was lost.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Writes the UTF-8 bytes of one code point (below 0x110000, not a surrogate)
// where there is room for four and answers their end. The one encoder of a
// code point: every other writer of UTF-8 comes here.
template <typename Byte>
constexpr Byte* PutUtf8(Byte* out, char32_t c) {
    static_assert(sizeof(Byte) == 1);
    if (c < 0x80) {
        *out++ = static_cast<Byte>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<Byte>(0xC0 | (c >> 6));
        *out++ = static_cast<Byte>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<Byte>(0xE0 | (c >> 12));
        *out++ = static_cast<Byte>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<Byte>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<Byte>(0xF0 | (c >> 18));
        *out++ = static_cast<Byte>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<Byte>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<Byte>(0x80 | (c & 0x3F));
    }
    return out;
}

// How many leading bytes are ASCII, sixteen at a time where SSE2 is there:
// the scan every byte-level fast path of mostly ASCII text starts with.
size_t AsciiPrefixLength(const unsigned char* data, size_t size);

// How many leading units are ASCII, narrowed to bytes into `out` on the way
// (the same bytes as UTF-8 and code page 936 give them), sixteen at a time
// where SSE2 is there.
size_t NarrowAsciiPrefix(const char16_t* units, size_t size, unsigned char* out);

inline constexpr std::u16string_view kNoMappingMessage =
    u"No mapping for the Unicode character exists in the target multi-byte code page";

// UTF-8 without a byte-order mark, a piece at a time. A surrogate pair gives
// the four bytes of its character, even when the pieces split it; a surrogate
// that is not part of a pair gives U+FFFD (EF BF BD).
class Utf8Encoder {
  public:
    // The most bytes encoding `units` units can write: three a unit, and three
    // for a waiting high surrogate that turns out lone.
    static constexpr size_t MaxBytesFor(size_t units) { return 3 * units + 3; }

    void encode(std::u16string_view units, std::string& out);
    // Writes through a pointer with room for MaxBytesFor(units.size()) bytes
    // and answers where it stopped: no zero-filling of a buffer reused for
    // every block of a large input.
    char* encode(std::u16string_view units, char* out);
    // The end of the text: a high surrogate left waiting is a lone one.
    void finish(std::string& out);

  private:
    char16_t pendingHigh_ = 0;
};

// UTF-8 into UTF-16, a piece at a time; a sequence cut by the end of a piece
// is completed by the next. Strict decoding throws EncodingError with
// kNoMappingMessage on the first ill-formed sequence; no byte-order mark is
// removed.
class Utf8Decoder {
  public:
    explicit Utf8Decoder(Utf8Policy policy) : policy_(policy) {}

    // The most units decoding `bytes` bytes can write: one a byte, and up to
    // three more bytes waiting from the last piece.
    static constexpr size_t MaxUnitsFor(size_t bytes) { return bytes + kMaxPending; }

    void decode(std::string_view bytes, std::u16string& out);
    // Writes through a pointer with room for MaxUnitsFor(bytes.size()) units
    // and answers where it stopped.
    char16_t* decode(std::string_view bytes, char16_t* out);
    // The end of the bytes: a sequence still cut off is ill-formed.
    void finish(std::u16string& out);

    // The same checks with no output, for bytes that pass through as they are.
    void check(std::string_view bytes);
    void finishCheck();

  private:
    static constexpr size_t kMaxPending = 4;

    char16_t* run(std::string_view bytes, char16_t* out);
    // Decodes from `data` through `p` (or only checks, when it is null),
    // stopping before a sequence the end may cut; answers where it stopped.
    size_t decodeComplete(const unsigned char* data, size_t size, bool atEnd, char16_t*& p);

    Utf8Policy policy_;
    unsigned char pending_[kMaxPending] = {};
    size_t pendingSize_ = 0;
};

// The whole-text forms.
std::string EncodeUtf8(std::u16string_view text);
std::u16string DecodeUtf8(std::string_view bytes, Utf8Policy policy);

// Appends the UTF-8 bytes of one code point (below 0x110000, not a surrogate).
void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace marvessa
