#include "encodings/ToUtf8Converter.h"

#include "common/Utf8.h"
#include "encodings/BinaryBytes.h"
#include "encodings/DoubleByteDecoder.h"
#include "encodings/StrictTextDecoder.h"

#include <string>

namespace marvessa {
namespace {

std::u16string Message(UnconvertibleError::Reason reason, uint64_t offset, TextEncoding encoding) {
    std::string text = "byte " + std::to_string(offset);
    if (reason == UnconvertibleError::Reason::Binary)
        text += " is a control code: the data looks binary";
    else
        text += " is not " + std::string(TextEncodingName(encoding)) + " text";
    return std::u16string(text.begin(), text.end());
}

bool UsesTable(TextEncoding encoding) {
    return encoding == TextEncoding::Gbk || encoding == TextEncoding::Big5;
}

}  // namespace

UnconvertibleError::UnconvertibleError(Reason reason, uint64_t offset, TextEncoding encoding)
    : EncodingError(Message(reason, offset, encoding)), reason_(reason), offset_(offset) {}

ToUtf8Converter::ToUtf8Converter(TextEncoding from) : from_(from) {
    if (UsesTable(from))
        doubleByte_ = std::make_unique<DoubleByteDecoder>(from);
    else
        decoder_ = std::make_unique<StrictTextDecoder>(from);
}

ToUtf8Converter::~ToUtf8Converter() = default;

void ToUtf8Converter::checkBinary(std::string_view bytes) {
    const size_t at = FindBinaryByte(bytes);
    if (at != std::string_view::npos)
        throw UnconvertibleError(UnconvertibleError::Reason::Binary, consumed_ + at, from_);
}

void ToUtf8Converter::checkBinaryUnits(std::u16string_view units) {
    for (size_t i = 0; i < units.size(); ++i)
        if (IsBinaryControl(units[i]))
            throw UnconvertibleError(UnconvertibleError::Reason::Binary,
                                     ByteOrderMark(from_).size() + 2 * (unitsSeen_ + i), from_);
    unitsSeen_ += units.size();
}

void ToUtf8Converter::convert(std::string_view bytes, std::string& out) {
    if (!IsUtf16(from_)) checkBinary(bytes);
    if (doubleByte_) {
        if (!doubleByte_->decode(bytes, out))
            throw UnconvertibleError(UnconvertibleError::Reason::NotText,
                                     doubleByte_->failureOffset(), from_);
    } else {
        units_.clear();
        if (!decoder_->decode(bytes, units_, false))
            throw UnconvertibleError(UnconvertibleError::Reason::NotText, decoder_->failureOffset(),
                                     from_);
        if (IsUtf16(from_)) checkBinaryUnits(units_);
        if (IsUtf8Family(from_))
            out.append(bytes);
        else
            encoder_.encode(units_, out);
    }
    consumed_ += bytes.size();
}

void ToUtf8Converter::finish(std::string& out) {
    if (doubleByte_) {
        if (!doubleByte_->finish())
            throw UnconvertibleError(UnconvertibleError::Reason::NotText,
                                     doubleByte_->failureOffset(), from_);
        return;
    }
    units_.clear();
    if (!decoder_->decode({}, units_, true))
        throw UnconvertibleError(UnconvertibleError::Reason::NotText, decoder_->failureOffset(),
                                 from_);
    if (IsUtf8Family(from_)) return;
    if (IsUtf16(from_)) checkBinaryUnits(units_);
    encoder_.encode(units_, out);
    encoder_.finish(out);
}

std::string ConvertToUtf8(std::string_view bytes, TextEncoding from) {
    std::string out;
    ToUtf8Converter converter(from);
    converter.convert(bytes, out);
    converter.finish(out);
    return out;
}

}  // namespace marvessa
