/*
 * Decodes arbitrary text as URL encoding, accepting only the failures named below, and checks that
 * encoding followed by decoding loses nothing.
 */
#include "common/Errors.h"
#include "common/Utf8.h"
#include "encodings/Url.h"
#include "fuzz/EncodingFuzzInput.h"

using namespace marvessa;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = fuzzing::TextOf(data, size);
    try {
        const std::u16string decoded = UrlDecodeText(text);
        // Compared with decoded, not text: '+' and "%20" both stand for a space, so re-encoding
        // need not restore the input's spelling.
        Require(UrlDecodeText(UrlEncodeText(decoded)) == decoded);
    } catch (const EncodingError& error) {
        Require(error.message() == kNoMappingMessage);
    } catch (const ConversionError& error) {
        const std::u16string& message = error.message();
        Require(
            message.starts_with(u"Error decoding URL style (%XX) encoded string at position ") ||
            message.starts_with(u"Invalid URL encoded character (%"));
    }
    // A lone surrogate has no UTF-8 form, so the expected value is the text after a UTF-8 round
    // trip.
    const std::u16string wellFormed = DecodeUtf8(EncodeUtf8(text), Utf8Policy::Strict);
    Require(UrlDecodeText(UrlEncodeText(text)) == wellFormed);
    return 0;
}
