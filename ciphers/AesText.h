#pragma once

#include "ciphers/StandardCipher.h"
#include "encodings/Gbk.h"
#include "common/Hex.h"
#include "common/TextTransform.h"
#include "text/LineBreaks.h"

#include <string>
#include <string_view>

namespace marvessa {

// The AES tab: AES-ECB of ANSI text with LF line breaks under a key taken as
// US-ASCII bytes, the last block zero-filled, the ciphertext as uppercase hex;
// and back, reporting bad hex and partial blocks.

// The AES tab's key until the user types another.
inline constexpr std::u16string_view kAesTabDefaultKey = u"906718";

enum class AesKeySize { Key128 = 0, Key192 = 1, Key256 = 2 };

// The key as the tab takes it: one byte per UTF-16 unit, "?" for every unit
// beyond ASCII, the first 16, 24 or 32 of them, zero-filled.
std::string AesKeyFromText(std::u16string_view key, AesKeySize keySize);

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

    StandardCipher cipher_;
    LineBreakNormalizer normalizer_;
    GbkEncoder encoder_;
    bool encoderHoldsHalf_ = false;  // the last unit it was given began a pair
    std::string bytes_;             // a block not yet complete at the front
    std::string encrypted_;         // scratch, reused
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

    StandardCipher cipher_;
    HexPairReader hex_{HexPairReader::OnBadPiece::Throw};
    GbkDecoder decoder_;
    LineBreakNormalizer normalizer_;
    std::string bytes_;          // a block not yet complete at the front
    std::string decrypted_;      // scratch, reused
    std::u16string decoded_;     // scratch, reused
    std::u16string normalized_;  // scratch, reused
};

std::u16string AesEncryptTextToHex(std::u16string_view text, std::u16string_view key,
                                   AesKeySize keySize = AesKeySize::Key128);
std::u16string AesDecryptHexToText(std::u16string_view hexText, std::u16string_view key,
                                   AesKeySize keySize = AesKeySize::Key128);

}  // namespace marvessa
