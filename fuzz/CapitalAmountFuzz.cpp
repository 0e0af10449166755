// Amounts in words and in figures: each either converts or fails with a
// ConversionError, and what converts reads back: the words of an amount give
// the same words again through their figures.
#include "chinese/CapitalAmount.h"
#include "common/Errors.h"

#include "fuzz/EncodingFuzzInput.h"

#include <string>

namespace {

using namespace marvessa;
using fuzzing::Require;

// Bytes from 0x80 up stand for the characters amounts are written with, so
// the fuzzer reaches the parsers' syntax rather than failing on the first unit.
std::u16string AmountText(const uint8_t* data, size_t size) {
    constexpr std::u16string_view kCharacters = u"零壹贰叁肆伍陆柒捌玖拾佰仟万亿元圆角分整正人民币¥，．";
    std::u16string text;
    for (size_t i = 0; i < size; ++i)
        text += data[i] < 0x80 ? char16_t{data[i]} : kCharacters[data[i] % kCharacters.size()];
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = AmountText(data, size);
    try {
        const std::u16string words = AmountInWords(text);
        Require(AmountInWords(AmountInFigures(words)) == words);
    } catch (const ConversionError&) {
    }
    try {
        const std::u16string figures = AmountInFigures(text);
        Require(AmountInFigures(AmountInWords(figures)) == figures);
    } catch (const ConversionError&) {
    }
    return 0;
}
