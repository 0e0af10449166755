/*
 * Turns pieces of encoded text into UTF-8 and throws at the first byte that cannot be carried
 * over. One of two decoders does the reading: the double-byte one is handed the output string
 * directly, while the strict one yields UTF-16 units that are checked and then encoded. UTF-16
 * with a mark gets its decoder only once two bytes have arrived or the text ends. Pieces go
 * through convert in order and finish comes last, because offsets are counted across pieces.
 */
#include "encodings/ToUtf8Converter.h"

#include "common/Utf8.h"
#include "encodings/BinaryBytes.h"
#include "encodings/DoubleByteDecoder.h"
#include "encodings/StrictTextDecoder.h"

#include <cstdio>
#include <optional>
#include <string>

namespace marvessa {
namespace {

std::u16string Message(UnconvertibleError::Reason reason, uint64_t offset, TextEncoding encoding,
                       char32_t character) {
    std::string text = "byte " + std::to_string(offset);
    if (reason == UnconvertibleError::Reason::Binary) {
        text += " is a control code: the data looks binary";
    } else if (reason == UnconvertibleError::Reason::PrivateUse) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
        text += " is a user-defined code of " + std::string(TextEncodingName(encoding)) +
                ", the private-use character " + code + ", which no font shows";
    } else {
        text += " is not " + std::string(TextEncodingName(encoding)) + " text";
    }
    // Widening char by char is right only while the message is plain ASCII.
    return std::u16string(text.begin(), text.end());
}

bool UsesTable(TextEncoding encoding) {
    return encoding == TextEncoding::Gbk || encoding == TextEncoding::Big5;
}

}  // namespace

UnconvertibleError::UnconvertibleError(Reason reason, uint64_t offset, TextEncoding encoding,
                                       char32_t character)
    : EncodingError(Message(reason, offset, encoding, character)),
      reason_(reason),
      offset_(offset),
      character_(character) {}

ToUtf8Converter::ToUtf8Converter(TextEncoding from, bool allowPrivateUse)
    : from_(from), allowPrivateUse_(allowPrivateUse) {
    if (from == TextEncoding::Utf16LeBom || from == TextEncoding::Utf16BeBom)
        awaitingMark_ = true;
    else if (UsesTable(from))
        doubleByte_ = std::make_unique<DoubleByteDecoder>(from, allowPrivateUse);
    else
        decoder_ = std::make_unique<StrictTextDecoder>(from, allowPrivateUse);
}

void ToUtf8Converter::chooseByMark() {
    // A text named as Utf16LeBom that starts with FE FF is read as Utf16BeBom from here on; with
    // neither mark, from_ stays as named.
    if (beforeMark_.starts_with(ByteOrderMark(TextEncoding::Utf16BeBom)))
        from_ = TextEncoding::Utf16BeBom;
    else if (beforeMark_.starts_with(ByteOrderMark(TextEncoding::Utf16LeBom)))
        from_ = TextEncoding::Utf16LeBom;
    decoder_ = std::make_unique<StrictTextDecoder>(from_, allowPrivateUse_);
    awaitingMark_ = false;
}

char32_t ToUtf8Converter::privateUse() const {
    // When doubleByte_ is null, decoder_ must already exist; that holds because throwFirst asks
    // only after a decoder has reported a failure.
    return doubleByte_ ? doubleByte_->privateUse() : decoder_->privateUse();
}

// Defined here, where both decoder types are complete, because unique_ptr cannot delete the types
// the header only declares.
ToUtf8Converter::~ToUtf8Converter() = default;

std::optional<uint64_t> ToUtf8Converter::binaryUnit(std::u16string_view units) const {
    for (size_t i = 0; i < units.size(); ++i)
        if (IsBinaryControl(units[i])) {
            const std::string_view mark = ByteOrderMark(from_);
            // A unit is two bytes. With a mark, a control code at unit 3 of the first piece is
            // byte 2 + 2 * (0 + 3) = 8; without one it is byte 6.
            return (lead_ == mark ? mark.size() : 0) + 2 * (unitsSeen_ + i);
        }
    return std::nullopt;
}

// The first offending byte, whichever kind it is, so that pieces of any size
// name the same one.
void ToUtf8Converter::throwFirst(std::optional<uint64_t> notText, std::optional<uint64_t> binary) const {
    using Reason = UnconvertibleError::Reason;
    // On equal offsets the decoder's failure is reported, not the control code.
    if (binary && (!notText || *binary < *notText))
        throw UnconvertibleError(Reason::Binary, *binary, from_);
    if (!notText) return;
    if (const char32_t character = privateUse())
        throw UnconvertibleError(Reason::PrivateUse, *notText, from_, character);
    throw UnconvertibleError(Reason::NotText, *notText, from_);
}

void ToUtf8Converter::convert(std::string_view bytes, std::string& out) {
    if (awaitingMark_) {
        beforeMark_ += bytes;
        // Both marks are two bytes long, so a first piece of one byte has to wait and is joined to
        // the next.
        if (beforeMark_.size() < 2) return;
        chooseByMark();
        const std::string held = std::move(beforeMark_);
        convertBytes(held, out);
        return;
    }
    convertBytes(bytes, out);
}

void ToUtf8Converter::convertBytes(std::string_view bytes, std::string& out) {
    if (const size_t mark = ByteOrderMark(from_).size(); lead_.size() < mark)
        lead_.append(bytes.substr(0, mark - lead_.size()));
    std::optional<uint64_t> binary;
    // UTF-16 is checked by unit further down, since even a plain "A" contains a zero byte there.
    if (!IsUtf16(from_)) {
        const size_t at = FindBinaryByte(bytes);
        if (at != std::string_view::npos) binary = consumed_ + at;
    }
    std::optional<uint64_t> notText;
    if (doubleByte_) {
        if (!doubleByte_->decode(bytes, out)) notText = doubleByte_->failureOffset();
    } else {
        units_.clear();
        if (!decoder_->decode(bytes, units_, false)) notText = decoder_->failureOffset();
        if (IsUtf16(from_)) binary = binaryUnit(units_);
        if (!notText && !binary) {
            // UTF-8 was decoded only to check it, so the original bytes are copied rather than
            // encoded again.
            if (IsUtf8Family(from_))
                out.append(bytes);
            else
                encoder_.encode(units_, out);
        }
    }
    throwFirst(notText, binary);
    // The counters move only after the checks, which need the totals of the earlier pieces. On the
    // double-byte path units_ stays empty and adds nothing.
    consumed_ += bytes.size();
    unitsSeen_ += units_.size();
}

void ToUtf8Converter::finish(std::string& out) {
    // Fewer than two bytes came in all, so no mark can match and the named order is used.
    if (awaitingMark_) {
        chooseByMark();
        const std::string held = std::move(beforeMark_);
        convertBytes(held, out);
    }
    if (doubleByte_) {
        if (!doubleByte_->finish()) throwFirst(doubleByte_->failureOffset(), std::nullopt);
        return;
    }
    units_.clear();
    std::optional<uint64_t> notText;
    if (!decoder_->decode({}, units_, true)) notText = decoder_->failureOffset();
    throwFirst(notText, IsUtf16(from_) ? binaryUnit(units_) : std::nullopt);
    // convert has already copied these bytes, and encoder_ was never fed.
    if (IsUtf8Family(from_)) return;
    encoder_.encode(units_, out);
    encoder_.finish(out);
}

std::string ConvertToUtf8(std::string_view bytes, TextEncoding from, bool allowPrivateUse) {
    std::string out;
    ToUtf8Converter converter(from, allowPrivateUse);
    converter.convert(bytes, out);
    converter.finish(out);
    return out;
}

}  // namespace marvessa
