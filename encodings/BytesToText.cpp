/*
 * Bytes of another encoding pass through converter_ into converted_ and from there through utf8_;
 * UTF-8 goes to utf8_ directly. An EncodingError from either step is kept in failure_, which makes
 * later decode() calls do nothing until finish() throws it.
 */
#include "encodings/BytesToText.h"

namespace marvessa {

BytesToText::BytesToText(std::optional<TextEncoding> encoding, Utf8Policy utf8Policy)
    : utf8_(encoding && !IsUtf8Family(*encoding) ? Utf8Policy::Strict : utf8Policy) {
    if (encoding && !IsUtf8Family(*encoding)) converter_ = std::make_unique<ToUtf8Converter>(*encoding);
}

void BytesToText::decode(std::string_view bytes, std::u16string& out) {
    if (failure_) return;
    try {
        if (!converter_) return utf8_.decode(bytes, out);
        converted_.clear();
        converter_->convert(bytes, converted_);
        utf8_.decode(converted_, out);
    } catch (const EncodingError& error) {
        failure_ = error.message();
    }
}

void BytesToText::finish(std::u16string& out) {
    try {
        // The converter ends first, because what it still writes has to reach utf8_ before utf8_
        // itself is finished.
        if (!failure_ && converter_) {
            converted_.clear();
            converter_->finish(converted_);
            utf8_.decode(converted_, out);
        }
        if (!failure_) utf8_.finish(out);
    } catch (const EncodingError& error) {
        failure_ = error.message();
    }
    if (failure_) throw EncodingError(*failure_);
}

}  // namespace marvessa
