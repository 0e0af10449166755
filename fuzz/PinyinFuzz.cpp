// The pinyin transform with fuzzed options, user dictionary and text: no crash,
// a user dictionary either parses or fails with OperationError, and a text cut
// in two gives the whole text's result. Input: one byte of option bits, the
// dictionary up to the first 0x00, then the text; bytes from 0x80 up stand for
// CJK characters (and 0xFF for a lone high surrogate).
#include "chinese/PinyinConverter.h"
#include "common/Errors.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace marvessa;

std::u16string Widen(std::string_view bytes) {
    std::u16string text;
    for (unsigned char byte : bytes) {
        if (byte < 0x80) text.push_back(char16_t{byte});
        else if (byte == 0xFF) text.push_back(u'\xD840');
        else text.push_back(static_cast<char16_t>(0x4E00 + (byte - 0x80) * 157));
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const unsigned bits = static_cast<unsigned char>(input[0]);
    const size_t zero = std::min(input.find('\0', 1), input.size());
    const std::u16string dictionaryText = Widen(input.substr(1, zero - 1));
    const std::u16string text = Widen(input.substr(std::min(zero + 1, input.size())));

    PinyinOptions options;
    options.style = {static_cast<ToneStyle>(bits % 3), static_cast<SyllablePart>((bits >> 2) % 4),
                     static_cast<UmlautStyle>((bits >> 4) % 3)};
    options.annotate = bits & 0x40;
    options.heteronyms = bits & 0x80;
    options.toneChange = options.surname = (bits & 0x3) == 0x3;
    try {
        options.user = PinyinUserDictionary::Parse(dictionaryText, BuiltInReadingDictionary());
    } catch (const OperationError&) {
    }
    const std::u16string whole = PinyinOfText(text, options);
    PinyinTransform transform(BuiltInReadingDictionary(), options);
    std::u16string pieces;
    const size_t cut = text.size() / 2;
    transform.feed(std::u16string_view(text).substr(0, cut), pieces);
    transform.feed(std::u16string_view(text).substr(cut), pieces);
    transform.finish(pieces);
    if (pieces != whole) std::abort();
    return 0;
}
