#include "common/Errors.h"
#include "encodings/Gbk.h"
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

// Utf8ToGbkEncoder over the bytes cut in two, each piece into a buffer of
// exactly the room it asks for.
std::string GbkOfUtf8(std::string_view bytes, size_t cut) {
    Utf8ToGbkEncoder encoder;
    std::string out;
    const auto write = [&](size_t room, auto&& encode) {
        std::string buffer(room, '\0');
        const char* end = encode(buffer.data());
        Require(end >= buffer.data() && end <= buffer.data() + room);
        out.append(buffer.data(), static_cast<size_t>(end - buffer.data()));
    };
    for (const std::string_view piece : {bytes.substr(0, cut), bytes.substr(cut)})
        write(Utf8ToGbkEncoder::MaxBytesFor(piece.size()), [&](char* to) { return encoder.encode(piece, to); });
    write(Utf8ToGbkEncoder::MaxBytesFor(0), [&](char* to) { return encoder.finish(to); });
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
    // Code page 936 from a text's UTF-8 is what it is from its units, cut
    // anywhere; from bytes that are not UTF-8 it stays within its room.
    const std::string utf8 = EncodeUtf8(text);
    Require(GbkOfUtf8(utf8, size % (utf8.size() + 1)) == ToGbkText(text));
    GbkOfUtf8(bytes, size / 2);
    return 0;
}
