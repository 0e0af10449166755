/*
 * Writes UTF-8 in the target encoding by one of three routes: the GBK table, a plain copy when
 * there is no converter, or UTF-16 units in units_ that ICU converts. gbk_ and decoder_ hold a
 * sequence cut between pieces, so finish() has to be called once after the last convert().
 */
#include "encodings/EncodingWriter.h"

#include "common/Errors.h"

#include <unicode/ucnv.h>

namespace marvessa {

EncodingWriter::EncodingWriter(TextEncoding encoding) : encoding_(encoding) {
    if (!IsUtf8Family(encoding) && encoding != TextEncoding::Gbk)
        converter_ = OpenExactConverter(IcuConverterName(encoding));
}

void EncodingWriter::convert(std::string_view utf8, std::string& out) {
    if (!markWritten_) {
        out.append(ByteOrderMark(encoding_));
        markWritten_ = true;
    }
    if (encoding_ == TextEncoding::Gbk) {
        const size_t start = out.size();
        // The GBK encoder writes through a bare pointer, so room for the worst case is made first
        // and then cut to where it stopped.
        out.resize(start + Utf8ToGbkEncoder::MaxBytesFor(utf8.size()));
        out.resize(static_cast<size_t>(gbk_.encode(utf8, out.data() + start) - out.data()));
        return;
    }
    if (!converter_) {
        out.append(utf8);
        return;
    }
    units_.clear();
    decoder_.decode(utf8, units_);
    writeUnits(false, out);
}

void EncodingWriter::finish(std::string& out) {
    // A text that never reached convert() still gets its mark here.
    if (!markWritten_) {
        out.append(ByteOrderMark(encoding_));
        markWritten_ = true;
    }
    if (encoding_ == TextEncoding::Gbk) {
        const size_t start = out.size();
        out.resize(start + Utf8ToGbkEncoder::MaxBytesFor(0));
        out.resize(static_cast<size_t>(gbk_.finish(out.data() + start) - out.data()));
        return;
    }
    if (!converter_) return;
    units_.clear();
    decoder_.finish(units_);
    writeUnits(true, out);
}

// The view points into `utf8` or `scratch` and is good only until that one changes.
std::string_view EncodingWriter::bytesOf(std::string_view utf8, std::string& scratch) {
    if (encoding_ == TextEncoding::Utf8 || encoding_ == TextEncoding::Ascii) return utf8;
    scratch.clear();
    convert(utf8, scratch);
    return scratch;
}

void EncodingWriter::writeUnits(bool last, std::string& out) {
    if (AppendExactBytes(converter_.get(), units_, out, last)) return;
    UChar invalid[4];
    int8_t length = sizeof invalid / sizeof invalid[0];
    UErrorCode ignored = U_ZERO_ERROR;
    // Asks ICU which units stopped it, so that the message can name the character; if ICU cannot
    // tell, the quotes stay empty.
    ucnv_getInvalidUChars(converter_.get(), invalid, &length, &ignored);
    const std::u16string character(reinterpret_cast<const char16_t*>(invalid), U_SUCCESS(ignored) ? length : 0);
    ThrowError("'" + EncodeUtf8(character) + "' cannot be written in " + std::string(TextEncodingName(encoding_)));
}

std::string EncodingWriter::whole(TextEncoding encoding, std::string_view utf8) {
    EncodingWriter writer(encoding);
    std::string bytes;
    writer.convert(utf8, bytes);
    writer.finish(bytes);
    return bytes;
}

}  // namespace marvessa
