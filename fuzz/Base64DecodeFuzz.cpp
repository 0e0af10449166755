/*
 * Decodes arbitrary UTF-16 text as Base64, where either the result survives another round trip or
 * an EncodingError carries the no-mapping message, then sends the same text through the encoder
 * first.
 */
#include "common/Errors.h"
#include "common/Utf8.h"
#include "encodings/Base64.h"
#include "fuzz/EncodingFuzzInput.h"

using namespace marvessa;
using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::u16string text = fuzzing::TextOf(data, size);
    try {
        const std::u16string decoded = Base64DecodeText(text);
        Require(Base64DecodeText(Base64EncodeText(decoded)) == decoded);
    } catch (const EncodingError& error) {
        Require(error.message() == kNoMappingMessage);
    }
    // Encoding never fails and decodes to the text, lone surrogates as U+FFFD.
    const std::u16string wellFormed = DecodeUtf8(EncodeUtf8(text), Utf8Policy::Strict);
    // Outside the try, so an exception here ends the run instead of passing as a rejected input.
    Require(Base64DecodeText(Base64EncodeText(text)) == wellFormed);
    return 0;
}
