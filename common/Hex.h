#pragma once

#include "common/VectorEngine.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace marvessa {

// Two hexadecimal digits per byte, high nibble first, no separators.
enum class HexCase { Upper, Lower };

// Appends the digits of the bytes to a text or to bytes: thirty-two bytes at
// a time on the AVX2 path, by table on the portable one (the same digits).
void AppendHex(std::string_view bytes, std::u16string& out, HexCase letters = HexCase::Upper,
               VectorEngine engine = PreferredVectorEngine());
void AppendHex(std::string_view bytes, std::string& out, HexCase letters = HexCase::Upper,
               VectorEngine engine = PreferredVectorEngine());
// Writes them through `out`, which has room for 2 * bytes.size(), and
// answers where it stopped.
char* WriteHex(std::string_view bytes, char* out, HexCase letters = HexCase::Upper,
               VectorEngine engine = PreferredVectorEngine());
char16_t* WriteHex(std::string_view bytes, char16_t* out, HexCase letters = HexCase::Upper,
                   VectorEngine engine = PreferredVectorEngine());

std::string BytesToHex(std::string_view bytes, HexCase letters = HexCase::Upper);
// One byte as a C literal, "0x1F", for messages.
std::string ByteLiteral(unsigned char byte, HexCase letters = HexCase::Upper);
std::u16string BytesToHexText(std::string_view bytes, HexCase letters = HexCase::Upper);

// Appends "%" and the two uppercase hexadecimal digits of one byte.
void AppendPercentHex(unsigned char byte, std::u16string& out);

namespace hex_detail {
constexpr std::array<int8_t, 128> MakeDigitTable() {
    std::array<int8_t, 128> table{};
    for (auto& value : table) value = -1;
    for (int8_t i = 0; i < 10; ++i) table['0' + i] = i;
    for (int8_t i = 0; i < 6; ++i) table['A' + i] = table['a' + i] = static_cast<int8_t>(10 + i);
    return table;
}
inline constexpr std::array<int8_t, 128> kDigitTable = MakeDigitTable();
}  // namespace hex_detail

// The value of one hexadecimal digit of either case, or -1. Inline and by
// table: the decoders ask it for every digit of megabytes of escapes.
inline int HexDigitValueOrNone(char16_t unit) {
    return unit < 128 ? hex_detail::kDigitTable[unit] : -1;
}

// How a HexReader takes its text.
struct HexReading {
    // ASCII space, tab, CR and LF: skipped wherever they are, or not hex.
    enum class Spaces { Refused, Skipped };
    // What a refusal names: the first character that is not a digit, as soon
    // as it comes; or the piece of two characters (counted from the start of
    // the text) it is in, once the piece is complete, as a reader of each
    // pair as a number does.
    enum class Refusal { Character, Pair };
    // A last digit left without its partner: not hex, or a byte of its own.
    enum class OddDigit { Refused, OwnByte };

    Spaces spaces;
    Refusal names;
    OddDigit oddDigit;
};

// Hex digits of either case, two per byte, high nibble first, a piece of
// any size at a time, as UTF-16 units or as bytes (each byte one character);
// what is not hex stops the reading and the caller words the message.
class HexReader {
  public:
    explicit HexReader(HexReading policy) : policy_(policy) {}

    // Appends the bytes of the digits the text so far completes; false once
    // the text is not hex, and from then on (the bytes before the bad piece
    // are appended).
    bool feed(std::u16string_view units, std::string& bytes);
    bool feed(std::string_view chars, std::string& bytes);
    // The same through `out`, which has room for mostBytesFor(chars.size());
    // answers where the bytes end.
    char* feed(std::string_view chars, char* out);
    static constexpr size_t mostBytesFor(size_t chars) { return (chars + 1) / 2; }
    // The end of the text; false when it is not hex.
    bool finish(std::string& bytes);

    bool failed() const { return failed_; }
    // Once failed: the character or piece that is not hex, empty when the
    // text ended in a digit without its partner;
    std::u16string_view badPiece() const { return badPiece_; }
    // and the place of the piece's last character, counting every character
    // fed from 1.
    uint64_t badPosition() const { return badPosition_; }

  private:
    template <typename Char>
    char* read(std::basic_string_view<Char> text, char* out);
    template <typename Char>
    bool feedString(std::basic_string_view<Char> text, std::string& bytes);
    void fail(std::u16string piece, uint64_t position);

    HexReading policy_;
    bool failed_ = false;
    bool hasFirst_ = false;
    char16_t first_ = 0;  // the first character of a piece the text so far left open
    uint64_t seen_ = 0;   // characters fed
    std::u16string badPiece_;
    uint64_t badPosition_ = 0;
};

// Hex text read two characters per byte from the start, the last piece one
// character when the length is odd; each piece is one or two digits of either
// case and nothing else. The text may come in pieces of any size, as UTF-16
// units or as bytes (each byte one character).
class HexPairReader {
  public:
    // What a piece that does not read does: throw ConversionError "'0x<piece>'
    // is not a valid integer value" as soon as the piece is complete, or mark
    // the reader failed and read nothing more.
    enum class OnBadPiece { Throw, Flag };
    explicit HexPairReader(OnBadPiece onBadPiece) : onBadPiece_(onBadPiece) {}

    // Appends the bytes of the pairs the text so far completes.
    void read(std::u16string_view units, std::string& bytes);
    void read(std::string_view chars, std::string& bytes);
    // The end of the text: a last single digit is a byte of its own.
    void finish(std::string& bytes);
    bool failed() const { return reader_.failed(); }

  private:
    // Throws when told to.
    void badPiece() const;

    OnBadPiece onBadPiece_;
    HexReader reader_{{HexReading::Spaces::Refused, HexReading::Refusal::Pair, HexReading::OddDigit::OwnByte}};
};

}  // namespace marvessa
