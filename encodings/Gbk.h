#pragma once

#include <memory>
#include <string>
#include <string_view>

struct UConverter;

namespace marvessa {

// The system ANSI code page of the users this toolbox is made for: GBK, as
// Windows code page 936 defines it.

// Text to code page 936, a piece at a time. A character the code page cannot
// hold becomes "?" (0x3F), one per character: a surrogate pair is one such
// character even when the pieces split it, and a lone surrogate is another.
class GbkEncoder {
  public:
    void encode(std::u16string_view units, std::string& out);
    // The end of the text: a high surrogate left waiting is a lone one.
    void finish(std::string& out);

  private:
    char16_t pendingHigh_ = 0;
};

// What encoding into code page 936 does with a character it has no code for
// (one beyond U+FFFF included): write "?", as Windows' ANSI conversion does,
// or refuse the text with an OperationError that names the character, where a
// "?" would silently change data (a plaintext to encrypt or digest).
enum class GbkPolicy { Substitute, Strict };

// UTF-8 to code page 936, a piece at a time: ASCII copied as it is, the rest
// by the table GbkEncoder uses, so Substitute gives GbkEncoder's bytes for the
// text the UTF-8 spells. A sequence cut by the end of a piece is completed by
// the next. The bytes are meant to be well-formed UTF-8; a byte that starts
// no sequence is "?" (Substitute) or an error (Strict).
class Utf8ToGbkEncoder {
  public:
    explicit Utf8ToGbkEncoder(GbkPolicy policy = GbkPolicy::Substitute) : policy_(policy) {}

    // No character takes more bytes in code page 936 than in UTF-8, and a
    // sequence the last piece cut adds at most a character.
    static constexpr size_t MaxBytesFor(size_t utf8Bytes) { return utf8Bytes + 2; }

    // Writes through `out`, which has room for MaxBytesFor(utf8.size())
    // bytes, and answers where it stopped.
    char* encode(std::string_view utf8, char* out);
    // The end of the text: a sequence left cut is "?" (or an error).
    char* finish(char* out);
    // Nothing of a sequence the last piece cut is waiting: ASCII that comes
    // next is its own bytes.
    bool idle() const { return pendingSize_ == 0; }

  private:
    char* put(const unsigned char* sequence, size_t length, char* out) const;
    char* notUtf8(char* out) const;

    GbkPolicy policy_;
    unsigned char pending_[4] = {};
    size_t pendingSize_ = 0;
};

// Code page 936 back to UTF-16, a piece at a time; a double-byte character
// cut by the end of a piece is completed by the next. A zero byte becomes
// U+0000; bytes that do not form a character become substitute characters;
// this never fails.
class GbkDecoder {
  public:
    GbkDecoder();
    ~GbkDecoder();
    GbkDecoder(const GbkDecoder&) = delete;
    GbkDecoder& operator=(const GbkDecoder&) = delete;

    void decode(std::string_view bytes, std::u16string& out);
    void finish(std::u16string& out);

  private:
    void convert(std::string_view bytes, bool flush, std::u16string& out);

    struct ConverterCloser {
        void operator()(UConverter* converter) const;
    };
    std::unique_ptr<UConverter, ConverterCloser> converter_;
};

// The whole-text forms.
std::string ToGbkText(std::u16string_view text);
std::u16string FromGbkText(std::string_view bytes);

// The code page 936 bytes of one UTF-16 code unit taken by itself: one byte,
// two bytes, or "?" when the unit has no code (each surrogate half included).
// Answered from a table built on first use, so it is cheap per unit.
std::string_view GbkBytesOfUnit(char16_t unit);

}  // namespace marvessa
