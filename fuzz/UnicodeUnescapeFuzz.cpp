/*
 * Runs arbitrary UTF-16 text through the Unicode unescaper, which may shorten the text but not
 * lengthen it, and whose one tolerated failure is the bad-integer message.
 */
#include "common/Errors.h"
#include "encodings/UnicodeEscape.h"
#include "fuzz/EncodingFuzzInput.h"

using namespace marvessa;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = fuzzing::TextOf(data, size);
    try {
        const std::u16string plain = UnicodeUnescapeText(text);
        Require(plain.size() <= text.size());
    } catch (const ConversionError& error) {
        Require(error.message().starts_with(u"'$"));
        Require(error.message().ends_with(u"' is not a valid integer value"));
    }
    // Outside the try, so a ConversionError on the escaper's own output ends the run as a failure.
    Require(UnicodeUnescapeText(UnicodeEscapeText(text)) == text);
    return 0;
}
