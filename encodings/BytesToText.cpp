#include "encodings/BytesToText.h"

namespace marvessa {

BytesToText::BytesToText(std::optional<TextEncoding> encoding, Utf8Policy utf8Policy)
    : utf8_(encoding && !IsUtf8Family(*encoding) ? Utf8Policy::Strict : utf8Policy) {
    if (encoding && !IsUtf8Family(*encoding)) converter_ = std::make_unique<ToUtf8Converter>(*encoding);
}

void BytesToText::decode(std::string_view bytes, std::u16string& out) {
    if (!converter_) return utf8_.decode(bytes, out);
    converted_.clear();
    converter_->convert(bytes, converted_);
    utf8_.decode(converted_, out);
}

void BytesToText::finish(std::u16string& out) {
    if (converter_) {
        converted_.clear();
        converter_->finish(converted_);
        utf8_.decode(converted_, out);
    }
    utf8_.finish(out);
}

}  // namespace marvessa
