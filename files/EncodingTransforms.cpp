/*
 * Adapts the encoding detector and the UTF-8 converter to streamed input: one transform writes the
 * detected encoding's name, the other the text itself. ToUtf8Transform holds bytes in sample_
 * until the detector has seen enough or the input ends, then builds its converter and converts the
 * held bytes; later pieces go straight through. Its UTF-16 and raw-byte entry points share convert
 * and end, and differ only in how they drain converted_.
 */
#include "files/EncodingTransforms.h"

#include "common/Errors.h"
#include "common/Utf8.h"

#include <cstring>

namespace marvessa {

void EncodingDetectionTransform::feedUtf8(std::string_view bytes, std::u16string&) {
    if (!enough_) enough_ = !detector_.feed(bytes);
}

void EncodingDetectionTransform::finish(std::u16string& out) {
    // If the detector never said it had enough, what it was fed is the whole input.
    const Detection detection = detector_.finish(!enough_);
    const std::string_view name = detection.binary ? "binary" : PortableEncodingName(detection.encoding);
    out.append(name.begin(), name.end());
}

ToUtf8Transform::ToUtf8Transform(std::optional<TextEncoding> from, bool allowPrivateUse)
    : allowPrivateUse_(allowPrivateUse) {
    // An empty converter_ is what tells convert and end to detect first. A given encoding leaves
    // parts_ empty, so its text is not checked for mixed parts.
    if (!from) return;
    converter_.emplace(*from, allowPrivateUse_);
    detection_ = Detection{.encoding = *from};
}

void ToUtf8Transform::decide(bool wholeInput) {
    const Detection detection = detector_.finish(wholeInput);
    if (detection.binary)
        ThrowError(BinaryDataMessage(detection.offset));
    if (detection.changeOffset) ThrowError(MixedEncodingsMessage(detection));
    detection_ = detection;
    converter_.emplace(detection.encoding, allowPrivateUse_);
    parts_.emplace(detection.encoding);
    // The check takes the held bytes first, so that it sees the input from its start; a change
    // throws before any of them is converted.
    checkParts(parts_->feed(sample_));
    converter_->convert(sample_, converted_);
    sample_.clear();
    sample_.shrink_to_fit();
}

// A byte of any of the encodings becomes at most three bytes of UTF-8 (one
// byte of Shift_JIS or windows-1252, two of UTF-16); a few bytes of a
// character cut by the previous piece may complete now.
size_t ToUtf8Transform::mostUtf8BytesFor(size_t inputBytes) const {
    // Held bytes count because they come out in the call that decides: 50 held and 100 new give 3
    // * (100 + 50 + 8) = 474.
    return 3 * (inputBytes + sample_.size() + 8);
}

char* ToUtf8Transform::copyOut(char* out) {
    std::memcpy(out, converted_.data(), converted_.size());
    out += converted_.size();
    converted_.clear();
    return out;
}

void ToUtf8Transform::checkParts(const std::optional<Detection>& change) {
    if (change) ThrowError(MixedEncodingsMessage(*change));
}

void ToUtf8Transform::convert(std::string_view bytes) {
    if (converter_) {
        if (parts_) checkParts(parts_->feed(bytes));
        converter_->convert(bytes, converted_);
    } else {
        sample_ += bytes;
        if (!detector_.feed(bytes)) decide(false);
    }
}

void ToUtf8Transform::end() {
    if (!converter_) decide(true);
    if (parts_) checkParts(parts_->finish());
    converter_->finish(converted_);
}

char* ToUtf8Transform::feedUtf8Bytes(std::string_view bytes, char* out) {
    convert(bytes);
    return copyOut(out);
}

char* ToUtf8Transform::finishUtf8Bytes(char* out) {
    end();
    return copyOut(out);
}

// The converter writes whole characters, so each piece decodes on its own.
void ToUtf8Transform::feedUtf8(std::string_view bytes, std::u16string& out) {
    convert(bytes);
    out += DecodeUtf8(converted_, Utf8Policy::Strict);
    converted_.clear();
}

void ToUtf8Transform::finish(std::u16string& out) {
    end();
    out += DecodeUtf8(converted_, Utf8Policy::Strict);
    converted_.clear();
}

}  // namespace marvessa
