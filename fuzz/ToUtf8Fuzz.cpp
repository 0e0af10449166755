// Arbitrary bytes through encoding detection and the conversion to UTF-8 of
// every encoding, private use allowed or not: no crash; a detection is an
// encoding with a confidence in 0..1 and any change of reading inside the
// input; the conversion gives well-formed UTF-8 or fails at an offset inside
// the input, and gives the same in two pieces as whole; so does the check of
// parts.
#include "common/Errors.h"
#include "common/Utf8.h"
#include "encodings/ToUtf8Converter.h"
#include "fuzz/EncodingFuzzInput.h"
#include "files/EncodingDetector.h"

#include <optional>
#include <string>
#include <string_view>

using namespace marvessa;
using fuzzing::Require;

namespace {

struct Result {
    std::optional<uint64_t> failure;
    std::string utf8;
    bool operator==(const Result&) const = default;
};

Result Convert(std::string_view bytes, size_t split, TextEncoding from, bool allowPrivateUse) {
    ToUtf8Converter converter(from, allowPrivateUse);
    Result result;
    try {
        converter.convert(bytes.substr(0, split), result.utf8);
        converter.convert(bytes.substr(split), result.utf8);
        converter.finish(result.utf8);
    } catch (const UnconvertibleError& error) {
        result.failure = error.offset();
        result.utf8.clear();
    }
    return result;
}

std::optional<uint64_t> ChangeOffset(std::string_view bytes, size_t split, TextEncoding encoding) {
    PartReadingCheck check(encoding);
    std::optional<Detection> change = check.feed(bytes.substr(0, split));
    if (!change) change = check.feed(bytes.substr(split));
    if (!change) change = check.finish();
    return change ? change->changeOffset : std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Detection detection = DetectEncoding(bytes);
    Require(detection.confidence >= 0 && detection.confidence <= 1);
    Require(!detection.binary || detection.offset < size);
    Require(!detection.changeOffset || *detection.changeOffset < size);
    const size_t split = size == 0 ? 0 : data[0] % (size + 1);
    for (TextEncoding from : kAllTextEncodings) {
        for (const bool allowPrivateUse : {false, true}) {
            const Result whole = Convert(bytes, size, from, allowPrivateUse);
            if (whole.failure) {
                Require(*whole.failure < size);
            } else {
                Require(IsUtf8Family(from) ? whole.utf8 == bytes : true);
                DecodeUtf8(whole.utf8, Utf8Policy::Strict);  // throws unless well-formed
            }
            Require(Convert(bytes, split, from, allowPrivateUse) == whole);
        }
        const std::optional<uint64_t> change = ChangeOffset(bytes, size, from);
        Require(!change || *change < size);
        Require(ChangeOffset(bytes, split, from) == change);
    }
    return 0;
}
