#pragma once

#include <string>
#include <string_view>

namespace marvessa {

enum class AesKeySize { Key128 = 0, Key192 = 1, Key256 = 2 };
enum class LineBreakStyle { CrLf = 0, Lf = 1, Cr = 2, Removed = 3 };

// Every CR LF, then every LF CR, then every lone CR becomes one LF (so CR LF CR
// and LF CR are one break, LF CR LF two); then each LF is written in style.
std::u16string NormalizeLineBreaks(std::u16string_view text, LineBreakStyle style);

// Reads the text two units at a time (the last piece one unit when the length
// is odd), each piece one or two hex digits. A piece that does not read throws
// ConversionError "'0x<piece>' is not a valid integer value".
std::string HexTextToBytes(std::u16string_view hexText);

// AES-ECB of the text's ANSI bytes, the last block zero-filled, as uppercase
// hex. The key is the text's US-ASCII bytes ("?" for every other unit), the
// first 16, 24 or 32 of them, zero-filled.

std::u16string AesEncryptTextToHex(std::u16string_view text, std::u16string_view key,
                                   AesKeySize keySize, bool normalizeText, LineBreakStyle textStyle,
                                   bool normalizeKey, LineBreakStyle keyStyle);
// The reverse, every decrypted byte included: the zero fill of the last block
// comes back as U+0000 at the end. Throws the HexTextToBytes error, or
// EAESError "Invalid buffer size for decryption" for a count that is not a
// whole number of blocks.
std::u16string AesDecryptHexToText(std::u16string_view hexText, std::u16string_view key,
                                   AesKeySize keySize, bool normalizeText, LineBreakStyle textStyle,
                                   bool normalizeKey, LineBreakStyle keyStyle);

}  // namespace marvessa
