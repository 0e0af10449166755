// quwei-char's reading of a list of codes: any split of the text gives the
// one-shot result, and a bad line is a ConversionError quoting at most the
// start of the line.
#include "chinese/AreaPositionCode.h"
#include "common/Errors.h"

#include "fuzz/EncodingFuzzInput.h"

#include <optional>
#include <string>

namespace {

using namespace marvessa;
using fuzzing::Require;

std::optional<std::u16string> Convert(std::u16string_view text, size_t cut, std::u16string* message) {
    AreaPositionCharacterLinesTransform transform;
    std::u16string out;
    try {
        transform.feed(text.substr(0, cut), out);
        transform.feed(text.substr(cut), out);
        transform.finish(out);
        return out;
    } catch (const ConversionError& error) {
        *message = error.message();
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::u16string text = fuzzing::TextOf(data + 1, size - 1);
    const size_t cut = text.empty() ? 0 : data[0] % (text.size() + 1);
    std::u16string wholeMessage, splitMessage;
    const std::optional<std::u16string> whole = Convert(text, text.size(), &wholeMessage);
    const std::optional<std::u16string> split = Convert(text, cut, &splitMessage);
    Require(whole.has_value() == split.has_value());
    if (!whole) {
        Require(wholeMessage == splitMessage);
        // The quote, the quotes around it and the words after it.
        Require(wholeMessage.size() <= AreaPositionCharacterLinesTransform::kLongestLine + 40);
        return 0;
    }
    Require(*whole == *split);
    return 0;
}
