#pragma once

#include "common/Hex.h"
#include "common/VectorEngine.h"
#include "encodings/Base64Reader.h"
#include "encodings/Base64Writer.h"

#include <cstdint>

#include <string>
#include <string_view>

namespace marvessa {

// Bytes written as text and read back, as ciphertexts and digests travel:
// hex in either case, Base64 on one line with "=" padding, and Base64URL
// (RFC 4648 section 5, without padding, as JWTs and URLs carry it).
enum class BinaryTextFormat { LowerHex, UpperHex, Base64, Base64Url };

// What a reader takes: hex, Base64 (either alphabet, "=" optional), or
// whichever the text is.
enum class BinaryTextInput { Hex, Base64, Recognise };

// A piece at a time; a group of three bytes cut by the end of a piece waits
// for the next.
class BinaryTextEncoder {
  public:
    explicit BinaryTextEncoder(BinaryTextFormat format, VectorEngine engine = PreferredVectorEngine());

    void encode(std::string_view bytes, std::u16string& out);
    void finish(std::u16string& out);

    // The same characters as bytes, written through `out`, which has room
    // for mostCharsFor(bytes.size()) of them; answers where they end.
    // mostCharsFor(0) is room enough for finish.
    size_t mostCharsFor(size_t bytes) const;
    char* encode(std::string_view bytes, char* out);
    char* finish(char* out);

  private:
    template <class Char>
    Char* write(std::string_view bytes, Char* out);
    template <class Char>
    Char* writeEnd(Char* out);

    BinaryTextFormat format_;
    VectorEngine engine_;
    Base64Writer base64_;
};

std::u16string EncodeBinaryText(std::string_view bytes, BinaryTextFormat format);

// Reads hex or Base64 text (as UTF-8 bytes) a piece at a time, skipping
// ASCII whitespace. Recognise reads hex when the first 4096 characters that
// are not whitespace (or all of a shorter text, then even in number) are hex
// digits, Base64 otherwise; a text that needs the other reading has to say
// so. A character that does not belong is OperationError
// "<what> is not hex: 'x' at character N" (characters counted from 1).
class BinaryTextDecoder {
  public:
    // AVX2 reads runs of the standard alphabet 32 characters a step.
    BinaryTextDecoder(BinaryTextInput input, std::string what, VectorEngine engine = PreferredVectorEngine());

    void decode(std::string_view text, std::string& bytes);
    void finish(std::string& bytes);

    // The most bytes the next decode of `textSize` characters appends
    // (finish: of none).
    size_t mostBytesFor(size_t textSize) const { return textSize + undecided_.size() + 3; }

    // After finish: how the text was read.
    BinaryTextInput readAs() const { return input_; }

  private:
    void decodeKnown(std::string_view text, std::string& bytes);
    [[noreturn]] void fail(std::string_view problem) const;
    // A character that does not belong, at its place counted from 1.
    [[noreturn]] void failAt(unsigned char byte, uint64_t position) const;
    void failIfBase64Stopped() const;

    BinaryTextInput input_;
    std::string what_;
    std::string undecided_;  // Recognise: the text until it is decided
    size_t undecidedDigits_ = 0;
    HexReader hex_{{HexReading::Spaces::Skipped, HexReading::Refusal::Character, HexReading::OddDigit::Refused}};
    Base64Reader base64_;
};

}  // namespace marvessa
