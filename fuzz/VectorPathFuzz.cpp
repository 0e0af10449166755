// The AVX2 paths against the portable ones on any bytes: the UTF-8 check
// gives the same verdict, and on well-formed input the byte output of the
// Base64 encoder and decoder and the UTF-8 escaper is the same on both paths,
// cut at the same place, and the UTF-8 of what the UTF-16 path gives. The
// ciphers' binary text (Base64 and Base64URL without lines, and hex) is the
// same on both paths for any bytes.
#include "common/Errors.h"
#include "common/Utf8.h"
#include "encodings/Utf8Validator.h"
#include "encodings/Base64.h"
#include "encodings/BinaryText.h"
#include "encodings/Utf8PercentEscape.h"
#include "fuzz/EncodingFuzzInput.h"

#include <optional>
#include <string>

using namespace marvessa;
using fuzzing::Require;

namespace {

bool WellFormed(VectorEngine engine, std::string_view bytes, size_t cut) {
    Utf8Validator validator(engine);
    try {
        validator.check(bytes.substr(0, cut));
        validator.check(bytes.substr(cut));
        validator.finish();
        return true;
    } catch (const EncodingError& error) {
        Require(error.message() == kNoMappingMessage);
        return false;
    }
}

// The byte output in two pieces, or nothing when the transform rejects it.
std::optional<std::string> BytesOut(TextTransform&& transform, std::string_view input, size_t cut) {
    std::string out(transform.mostUtf8BytesFor(input.size()) + transform.mostUtf8BytesFor(0) * 2,
                    '\0');
    try {
        char* p = transform.feedUtf8Bytes(input.substr(0, cut), out.data());
        p = transform.feedUtf8Bytes(input.substr(cut), p);
        p = transform.finishUtf8Bytes(p);
        out.resize(static_cast<size_t>(p - out.data()));
        return out;
    } catch (const EncodingError& error) {
        Require(error.message() == kNoMappingMessage);
        return std::nullopt;
    }
}

std::optional<std::string> UnitsOut(TextTransform&& transform, std::string_view input) {
    try {
        std::u16string out;
        transform.feedUtf8(input, out);
        transform.finish(out);
        return EncodeUtf8(out);
    } catch (const EncodingError&) {
        return std::nullopt;
    }
}

template <class Transform>
void SamePaths(std::string_view input, size_t cut) {
    const auto portable = BytesOut(Transform(VectorEngine::Portable), input, cut);
    Require(portable == BytesOut(Transform(VectorEngine::Avx2), input, cut));
    Require(portable == UnitsOut(Transform(VectorEngine::Portable), input));
}

// Any bytes in two pieces, as characters and as UTF-8 bytes.
void SameBinaryText(BinaryTextFormat format, std::string_view input, size_t cut) {
    std::string outputs[2];
    std::u16string units;
    for (const VectorEngine engine : {VectorEngine::Portable, VectorEngine::Avx2}) {
        BinaryTextEncoder encoder(format, engine);
        std::string& out = outputs[engine == VectorEngine::Avx2];
        out.assign(encoder.mostCharsFor(input.size()) + encoder.mostCharsFor(0), '\0');
        char* p = encoder.encode(input.substr(0, cut), out.data());
        p = encoder.encode(input.substr(cut), p);
        out.resize(static_cast<size_t>(encoder.finish(p) - out.data()));
    }
    Require(outputs[0] == outputs[1]);
    BinaryTextEncoder encoder(format, VectorEngine::Portable);
    encoder.encode(input.substr(0, cut), units);
    encoder.encode(input.substr(cut), units);
    encoder.finish(units);
    Require(EncodeUtf8(units) == outputs[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte says where to cut the rest.
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t cut = input.empty() ? 0 : data[0] % (input.size() + 1);
    for (const BinaryTextFormat format : {BinaryTextFormat::Base64, BinaryTextFormat::Base64Url,
                                          BinaryTextFormat::LowerHex, BinaryTextFormat::UpperHex})
        SameBinaryText(format, input, cut);
    const bool wellFormed = WellFormed(VectorEngine::Portable, input, cut);
    Require(wellFormed == WellFormed(VectorEngine::Avx2, input, cut));
    if (!wellFormed) return 0;
    SamePaths<Base64Encoder>(input, cut);
    SamePaths<Base64Decoder>(input, cut);
    SamePaths<Utf8PercentEscaper>(input, cut);
    return 0;
}
