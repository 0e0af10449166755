#include "common/Errors.h"
#include "common/Utf8.h"
#include "fuzz/EncodingFuzzInput.h"

#include <unicode/ustring.h>

#include <string>
#include <string_view>

using namespace marvessa;
using fuzzing::Require;

namespace {

// ICU's decoder, which also substitutes one U+FFFD per maximal subpart.
std::u16string IcuDecode(std::string_view bytes) {
    std::u16string out(bytes.size() + 1, u'\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                         &length, bytes.data(), static_cast<int32_t>(bytes.size()), 0xFFFD, nullptr,
                         &status);
    Require(U_SUCCESS(status));
    out.resize(static_cast<size_t>(length));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string lenient = DecodeUtf8(bytes, Utf8Policy::Lenient);
    Require(lenient == IcuDecode(bytes));
    // Lenient output is well-formed, so it survives a strict round trip.
    Require(DecodeUtf8(EncodeUtf8(lenient), Utf8Policy::Strict) == lenient);
    try {
        const std::u16string strict = DecodeUtf8(bytes, Utf8Policy::Strict);
        Require(strict == lenient);
        Require(EncodeUtf8(strict) == bytes);
    } catch (const EncodingError& error) {
        Require(error.message() == kNoMappingMessage);
        Require(lenient.find(u'\uFFFD') != std::u16string::npos);
    }
    // Any UTF-16 text, lone surrogates included, encodes to well-formed UTF-8.
    const std::u16string text = fuzzing::TextOf(data, size);
    Require(DecodeUtf8(EncodeUtf8(text), Utf8Policy::Lenient) ==
            DecodeUtf8(EncodeUtf8(text), Utf8Policy::Strict));
    return 0;
}
