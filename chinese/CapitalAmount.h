#pragma once

#include "common/LineByLineTransform.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace marvessa {

// Amounts of money in Chinese capital numerals (大写金额) by the People's Bank
// of China's rules for filling in bills and vouchers: 零 for zeros inside the
// number (one for a run of them; none after 万 or 亿 when the 千 digit that
// follows is not zero), 零 after 元 when the 元 digit is zero and 角 is not,
// or when 角 is zero and 分 is not; 整 after 元 when there is no 角 or 分;
// 壹拾, never a bare 拾.

// The largest amount, in fen: 9 999 999 999 999.99.
inline constexpr uint64_t kLargestAmountInFen = 999'999'999'999'999;

// "1,409.50" (digits, optional thousands separators between groups of three,
// up to two decimals; an optional ¥ and surrounding spaces; full-width digits
// too) to "壹仟肆佰零玖元伍角". Throws ConversionError saying what is wrong.
std::u16string AmountInWords(std::u16string_view figures);
// Capital numerals, with or without the optional 零, 整 or 正, 圆 for 元 and
// a leading 人民币, to figures with two decimals: "1409.50". Throws
// ConversionError saying what is wrong.
std::u16string AmountInFigures(std::u16string_view words);

// The words of an amount in fen (at most kLargestAmountInFen).
std::u16string FenInWords(uint64_t fen);

// Each line of the text on its own through one of the functions above; line
// breaks (LF or CR LF) stay, blank lines stay blank.
class AmountLinesTransform final : public LineByLineTransform {
  public:
    using Function = std::u16string (*)(std::u16string_view);
    static constexpr size_t kLongestLine = 256;
    explicit AmountLinesTransform(Function function);
};

}  // namespace marvessa
