/*
 * Declares a pair of text functions whose callers pass a switch and a line break style for the
 * text, and another such pair for the key.
 */
#pragma once

#include <string>
#include <string_view>

namespace marvessa {

enum class AesKeySize { Key128 = 0, Key192 = 1, Key256 = 2 };
enum class LineBreakStyle { CrLf = 0, Lf = 1, Cr = 2, Removed = 3 };

// No parameter has a default, so a call must spell out all seven.
std::u16string AesEncryptTextToHex(std::u16string_view text, std::u16string_view key,
                                   AesKeySize keySize, bool normalizeText,
                                   LineBreakStyle textStyle, bool normalizeKey,
                                   LineBreakStyle keyStyle);
std::u16string AesDecryptHexToText(std::u16string_view hexText, std::u16string_view key,
                                   AesKeySize keySize, bool normalizeText,
                                   LineBreakStyle textStyle, bool normalizeKey,
                                   LineBreakStyle keyStyle);

}  // namespace marvessa
