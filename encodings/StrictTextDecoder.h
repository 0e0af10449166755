#pragma once

#include "encodings/ConverterPool.h"
#include "encodings/TextEncoding.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace marvessa {

struct PrivateUseSwap;

// What sets the callers of a StrictTextDecoder apart: files and detection
// read text for people to see; the repair of garbled text reads what Windows
// wrote, and must be able to write it back.
struct StrictDecoding {
    // A code page's user-defined codes: kept as their private-use
    // characters, or the end of the conversion.
    enum class PrivateUse { Kept, Refused };
    // Shift_JIS's control codes 1A, 1C and 7F: as ICU's IBM code page 943
    // rotates them, or in place, as Windows reads them.
    enum class ShiftJisControls { Rotated, InPlace };
    // Big5-HKSCS's four codes for a letter and its combining mark: the two
    // characters, or the private-use code point ICU reads, which is what
    // writing them back takes.
    enum class HkscsMarks { Sequences, PrivateUse };
    // Where the bytes that are not text start: found, or not asked for (a
    // repair only needs to know that its chain failed), which spares each
    // piece the bookkeeping.
    enum class FailurePlace { Found, NotAsked };

    PrivateUse privateUse = PrivateUse::Kept;
    ShiftJisControls shiftJisControls = ShiftJisControls::Rotated;
    HkscsMarks hkscsMarks = HkscsMarks::Sequences;
    FailurePlace failurePlace = FailurePlace::Found;
    ConverterSource converter = ConverterSource::Own;
};

// Bytes of an encoding to UTF-16, a piece at a time, exactly or not at all:
// the first bytes that form no character, or one the encoding leaves
// unassigned, end the conversion, and failureOffset() says where they start.
// A sequence cut by the end of a piece is completed by the next. A leading
// byte-order mark of an encoding that has one is dropped.
//
// Big5 reads the ETEN extension (kana, Cyrillic letters) as Python's cp950
// does, and Big5-HKSCS the codes Unicode 4.1 gave characters as those
// characters, as Python and web browsers do: ICU's tables have private use
// there.
// Without `allowPrivateUse` (PrivateUse::Refused), a code page's code that
// reads as a private-use character (its user-defined area) ends the
// conversion too: no font shows one, so the text would be lost to the reader.
class StrictTextDecoder {
  public:
    explicit StrictTextDecoder(TextEncoding encoding, bool allowPrivateUse = true);
    StrictTextDecoder(TextEncoding encoding, StrictDecoding options);
    ~StrictTextDecoder();
    StrictTextDecoder(StrictTextDecoder&&) noexcept;
    StrictTextDecoder& operator=(StrictTextDecoder&&) noexcept;

    // Appends the text of the bytes; false once they are not text in the
    // encoding, and from then on. `last`: the bytes end the input; a sequence
    // left unfinished then is not text.
    bool decode(std::string_view bytes, std::u16string& out, bool last);

    // The offset, from the start of everything decoded, of the first byte
    // that is not text; meaningful once decode answered false, unless it was
    // not asked for.
    uint64_t failureOffset() const;
    // The private-use character the bytes at failureOffset() read as, when
    // that is why it stopped; 0 otherwise.
    char32_t privateUse() const { return privateUse_; }

  private:
    // Where the first bad byte of `bytes` is, read in one call by a fresh
    // converter.
    uint64_t FirstBadByte(std::string_view bytes, bool last) const;
    // Where the bytes of unit `index` of a fresh one-call reading of
    // `bytes` start.
    uint64_t UnitOffset(std::string_view bytes, size_t index, bool last) const;

    // The most bytes a converter can hold back between pieces.
    static constexpr size_t kTail = 8;

    PoolableConverterPointer converter_;
    TextEncoding encoding_;
    std::string_view bom_;
    std::string tail_;  // the last bytes converted
    const PrivateUseSwap* swap_;  // Big5's readings of ICU's private use
    bool refusesPrivateUse_;
    bool findsFailures_;
    bool undoesRotation_;
    bool expandsSequences_;
    char32_t privateUse_ = 0;
    size_t bomSeen_ = 0;  // bytes of the mark matched so far
    size_t dropped_ = 0;  // the mark's length once it has all matched
    bool inBom_ = true;
    bool failed_ = false;
    uint64_t consumed_ = 0;
    // Where the bytes that are not text start, found from the window read
    // again when it is first asked for: a repair drops most of its chains.
    mutable std::optional<uint64_t> failureOffset_;
    std::string failureWindow_;
    uint64_t failureWindowStart_ = 0;
    bool failureAtEnd_ = false;
};

}  // namespace marvessa
