/*
 * Decodes arbitrary text as percent-escaped UTF-8, tolerating only the bad-integer error, and
 * checks both orders of escaping and unescaping.
 */
#include "common/Errors.h"
#include "common/Utf8.h"
#include "encodings/Utf8PercentEscape.h"
#include "fuzz/EncodingFuzzInput.h"

using namespace marvessa;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = fuzzing::TextOf(data, size);
    try {
        const std::u16string decoded = DecodeUtf8Escapes(text);
        // decoded may hold U+FFFD from ill-formed bytes, but that escapes like any other
        // character, so this second pass must be exact.
        Require(DecodeUtf8Escapes(EncodeUtf8Escapes(decoded)) == decoded);
    } catch (const ConversionError& error) {
        Require(error.message().starts_with(u"'$"));
        Require(error.message().ends_with(u"' is not a valid integer value"));
    }
    // Lone surrogates do not survive UTF-8, so they are replaced here before the comparison.
    const std::u16string wellFormed = DecodeUtf8(EncodeUtf8(text), Utf8Policy::Strict);
    Require(DecodeUtf8Escapes(EncodeUtf8Escapes(text)) == wellFormed);
    return 0;
}
