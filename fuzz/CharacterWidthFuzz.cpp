// Full-width and half-width conversion: unit for unit (the length never
// changes), any split gives the one-shot result, and ASCII made full-width
// comes back as it was.
#include "chinese/CharacterWidth.h"

#include "fuzz/EncodingFuzzInput.h"

#include <string>

namespace {

using namespace marvessa;
using fuzzing::Require;

std::u16string Split(std::u16string_view text, size_t cut, WidthTarget target) {
    CharacterWidthTransform transform(target);
    std::u16string out;
    transform.feed(text.substr(0, cut), out);
    transform.feed(text.substr(cut), out);
    transform.finish(out);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::u16string text = fuzzing::TextOf(data + 1, size - 1);
    const size_t cut = text.empty() ? 0 : data[0] % (text.size() + 1);
    for (const WidthTarget target : {WidthTarget::Halfwidth, WidthTarget::HalfwidthAllPunctuation,
                                     WidthTarget::Fullwidth}) {
        const std::u16string whole = ConvertWidth(text, target);
        Require(whole.size() == text.size());
        Require(Split(text, cut, target) == whole);
    }
    std::u16string ascii;
    for (const char16_t unit : text)
        if (unit > 0x20 && unit < 0x7F) ascii += unit;
    Require(ConvertWidth(ConvertWidth(ascii, WidthTarget::Fullwidth), WidthTarget::HalfwidthAllPunctuation) == ascii);
    return 0;
}
