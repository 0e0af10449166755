#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace marvessa::der {

// The few DER forms the SM2 ciphertext and signature formats use: a
// SEQUENCE of INTEGERs and OCTET STRINGs. Lengths in definite form only, as
// DER requires.

inline constexpr unsigned char kInteger = 0x02;
inline constexpr unsigned char kOctetString = 0x04;
inline constexpr unsigned char kSequence = 0x30;

// Reads elements one after another. Every read answers false, and leaves
// `problem()` saying what was wrong, when the bytes are not the element asked
// for; a reader that failed once stays failed.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    // The contents of the next element of this tag.
    bool read(unsigned char tag, std::string_view& contents, std::string_view what);
    // The next element whatever its tag.
    bool readAny(unsigned char& tag, std::string_view& contents, std::string_view what);
    // An INTEGER that must be non-negative, as its unsigned big-endian bytes
    // without leading zeros.
    bool readUnsigned(std::string_view& magnitude, std::string_view what);

    bool atEnd() const { return rest_.empty(); }
    bool nextIs(unsigned char tag) const { return !rest_.empty() && static_cast<unsigned char>(rest_[0]) == tag; }
    const std::string& problem() const { return problem_; }

  private:
    bool fail(std::string problem);

    std::string_view rest_;
    std::string problem_;
};

// An element with its tag and length.
std::string Element(unsigned char tag, std::string_view contents);
// An INTEGER of an unsigned big-endian number (leading zeros dropped, a zero
// byte put in front when the top bit is set).
std::string UnsignedInteger(std::string_view bigEndian);

// An unsigned big-endian number as exactly `size` bytes; false when it does
// not fit.
bool FixedWidth(std::string_view magnitude, size_t size, std::string& out);

}  // namespace marvessa::der
