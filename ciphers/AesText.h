#pragma once

#include "ciphers/Aes.h"
#include "common/Ansi.h"
#include "common/TextTransform.h"

#include <string>
#include <string_view>

namespace marvessa {

// The AES tab: AES-ECB of ANSI text with LF line breaks under a key taken as
// US-ASCII bytes, the last block zero-filled, the ciphertext as uppercase hex;
// and back, reporting bad hex and partial blocks.

// The AES tab's key until the user types another.
inline constexpr std::u16string_view kAesTabDefaultKey = u"906718";

enum class AesKeySize { Key128 = 0, Key192 = 1, Key256 = 2 };
enum class LineBreakStyle { CrLf = 0, Lf = 1, Cr = 2, Removed = 3 };

// Every CR LF, then every LF CR, then every lone CR becomes one LF (so CR LF CR
// and LF CR are one break, LF CR LF two); then each LF is written in style.
std::u16string NormalizeLineBreaks(std::u16string_view text, LineBreakStyle style);

// The LF form of NormalizeLineBreaks a piece at a time: a CR at the end of a
// piece waits to see whether an LF follows, and an LF at the end of a piece
// remembers to swallow a CR that follows.
class LineBreakNormalizer {
  public:
    // The piece with its line breaks folded: the piece itself when there is
    // nothing to fold, else the contents of `scratch`.
    std::u16string_view apply(std::u16string_view units, std::u16string& scratch);
    // The end of the text: a CR still waiting is a line break of its own.
    void finish(std::u16string& out);

  private:
    bool pendingCr_ = false;  // the last unit was a CR, not yet written
    bool afterLf_ = false;    // the last unit written was an LF: a CR next is part of it
};

// Hex text two units at a time, the last piece one unit when the length is
// odd; each piece is one or two hex digits. A piece that does not read throws
// ConversionError "'0x<piece>' is not a valid integer value" as soon as the
// piece is complete, whatever the pieces of text it was cut across.
class HexPieceReader {
  public:
    void read(std::u16string_view units, std::string& bytes);
    void finish(std::string& bytes);

  private:
    [[noreturn]] static void Fail(std::u16string_view piece);

    char16_t firstUnit_ = 0;
    bool hasFirstUnit_ = false;
};

std::string HexTextToBytes(std::u16string_view hexText);

// The key as the tab takes it: one byte per UTF-16 unit, "?" for every unit
// beyond ASCII, the first 16, 24 or 32 of them, zero-filled.
AesKeySchedule AesScheduleFromKeyText(std::u16string_view key, AesKeySize keySize,
                                      AesKeySchedule::Use use);

// The tab's encryption: the text with LF line breaks, through code page 936,
// in zero-filled 16-byte blocks, out as hex. Nothing for an empty text.
class AesEncryptTransform final : public TextTransform {
  public:
    AesEncryptTransform(std::u16string_view key, AesKeySize keySize);
    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    void encode(std::u16string_view units);
    void encryptWholeBlocks(std::u16string& out);

    AesKeySchedule schedule_;
    LineBreakNormalizer normalizer_;
    AnsiEncoder encoder_;
    bool encoderHoldsHalf_ = false;  // the last unit it was given began a pair
    std::string bytes_;             // a block not yet complete at the front
    std::u16string normalized_;     // scratch, reused
};

// The tab's decryption: hex to bytes, whole blocks decrypted, every byte back
// through code page 936 (the zero fill too, as U+0000), LF line breaks. A
// byte count that is not a whole number of blocks throws AesError "Invalid
// buffer size for decryption" at the end.
class AesDecryptTransform final : public TextTransform {
  public:
    AesDecryptTransform(std::u16string_view key, AesKeySize keySize);
    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    void decryptWholeBlocks(std::u16string& out);
    void decode(std::string_view plain, std::u16string& out);

    AesKeySchedule schedule_;
    HexPieceReader hex_;
    AnsiDecoder decoder_;
    LineBreakNormalizer normalizer_;
    std::string bytes_;          // a block not yet complete at the front
    std::u16string decoded_;     // scratch, reused
    std::u16string normalized_;  // scratch, reused
};

std::u16string AesEncryptTextToHex(std::u16string_view text, std::u16string_view key,
                                   AesKeySize keySize = AesKeySize::Key128);
std::u16string AesDecryptHexToText(std::u16string_view hexText, std::u16string_view key,
                                   AesKeySize keySize = AesKeySize::Key128);

}  // namespace marvessa
