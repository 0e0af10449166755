#include "encodings/Gbk.h"

#include "common/Errors.h"
#include "common/Surrogates.h"
#include "common/Utf8.h"
#include "encodings/Utf8Sequences.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace marvessa {
namespace {

// ICU's stock substitution drops some unmappable default-ignorable characters
// (U+00AD, U+200B, U+FEFF) instead of substituting them; this always writes "?".
void WriteQuestionMark(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                       UConverterCallbackReason reason, UErrorCode* error) {
    if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
    *error = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, "?", 1, 0, error);
}

UConverter* OpenCodePage936() {
    UErrorCode error = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-936", &error);
    if (U_FAILURE(error)) throw std::runtime_error("ICU cannot open code page windows-936");
    ucnv_setFallback(converter, false);
    ucnv_setFromUCallBack(converter, WriteQuestionMark, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error)) {
        ucnv_close(converter);
        throw std::runtime_error("ICU refuses the substitution callback");
    }
    return converter;
}

struct UnitBytes {
    char bytes[2];
    unsigned char length;
};

// Every BMP unit converted once by ICU. Code page 936 is a plain table of
// characters with no state between them, so unit by unit gives what ICU gives
// for the whole text, surrogates aside.
const std::array<UnitBytes, 0x10000>& UnitTable() {
    static const std::unique_ptr<std::array<UnitBytes, 0x10000>> table = [] {
        auto entries = std::make_unique<std::array<UnitBytes, 0x10000>>();
        UConverter* converter = OpenCodePage936();
        for (unsigned code = 0; code < 0x10000; ++code) {
            const UChar unit = static_cast<UChar>(code);
            char bytes[8];
            UErrorCode error = U_ZERO_ERROR;
            ucnv_resetFromUnicode(converter);
            const int32_t length =
                ucnv_fromUChars(converter, bytes, sizeof bytes, &unit, 1, &error);
            if (U_FAILURE(error) || length < 1 || length > 2) {
                ucnv_close(converter);
                throw std::runtime_error("code page 936 conversion failed");
            }
            UnitBytes& entry = (*entries)[code];
            entry.length = static_cast<unsigned char>(length);
            entry.bytes[0] = bytes[0];
            entry.bytes[1] = length > 1 ? bytes[1] : '\0';
        }
        ucnv_close(converter);
        return entries;
    }();
    return *table;
}

}  // namespace

void GbkEncoder::encode(std::u16string_view units, std::string& out) {
    const auto& table = UnitTable();
    const size_t start = out.size();
    out.resize(start + 2 * units.size() + 1);
    char* const begin = out.data() + start;
    char* p = begin;
    size_t i = 0;
    if (pendingHigh_ != 0 && !units.empty()) {
        *p++ = '?';  // a pair or a lone high surrogate: "?" either way
        if (IsLowSurrogate(units[0])) i = 1;
        pendingHigh_ = 0;
    }
    for (; i < units.size(); ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            *p++ = static_cast<char>(unit);
            continue;
        }
        if (IsHighSurrogate(unit)) {
            if (i + 1 == units.size()) {
                pendingHigh_ = unit;
                break;
            }
            // A whole character outside the code page is one "?".
            if (IsLowSurrogate(units[i + 1])) ++i;
            *p++ = '?';
            continue;
        }
        const UnitBytes& entry = table[unit];
        *p++ = entry.bytes[0];
        if (entry.length > 1) *p++ = entry.bytes[1];
    }
    out.resize(start + static_cast<size_t>(p - begin));
}

void GbkEncoder::finish(std::string& out) {
    if (pendingHigh_ != 0) out += '?';
    pendingHigh_ = 0;
}

namespace {

// Bytes of the sequence a byte above ASCII starts; 0 for a continuation byte
// or an overlong lead, which start none.
size_t SequenceLength(unsigned char lead) {
    return lead < 0xC2 ? 0 : Utf8SequenceLength(lead);
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The continuations of a sequence that are there; a wrong one ends it early.
size_t ContinuationsPresent(const unsigned char* sequence, size_t length, size_t available) {
    size_t have = 1;
    while (have < length && have < available && IsContinuation(sequence[have])) ++have;
    return have;
}

}  // namespace

// One whole sequence (`length` bytes, the continuations checked) in code page 936.
char* Utf8ToGbkEncoder::put(const unsigned char* sequence, size_t length, char* out) const {
    // Code page 936 has no character beyond U+FFFF.
    if (length < 4) {
        const unsigned unit = length == 2 ? (sequence[0] & 0x1Fu) << 6 | (sequence[1] & 0x3Fu)
                                          : (sequence[0] & 0x0Fu) << 12 | (sequence[1] & 0x3Fu) << 6 |
                                                (sequence[2] & 0x3Fu);
        const UnitBytes& entry = UnitTable()[unit];
        if (entry.length > 1 || entry.bytes[0] != '?') {
            *out++ = entry.bytes[0];
            if (entry.length > 1) *out++ = entry.bytes[1];
            return out;
        }
    }
    if (policy_ == GbkPolicy::Strict) {
        std::string message(1, '\'');
        message.append(reinterpret_cast<const char*>(sequence), length);
        message += "' cannot be written in GBK";
        ThrowError(message);
    }
    *out++ = '?';
    return out;
}

char* Utf8ToGbkEncoder::notUtf8(char* out) const {
    if (policy_ == GbkPolicy::Strict) ThrowError("the text is not well-formed UTF-8");
    *out++ = '?';
    return out;
}

char* Utf8ToGbkEncoder::encode(std::string_view utf8, char* out) {
    const auto* data = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t size = utf8.size();
    size_t i = 0;
    // First the sequence the last piece cut.
    while (pendingSize_ > 0 && pendingSize_ < sizeof pending_ && i < size) {
        const size_t length = SequenceLength(pending_[0]);
        if (!IsContinuation(data[i])) {
            pendingSize_ = 0;
            out = notUtf8(out);
            break;
        }
        pending_[pendingSize_++] = data[i++];
        if (pendingSize_ == length) {
            pendingSize_ = 0;
            out = put(pending_, length, out);
        }
    }
    while (i < size) {
        const size_t ascii = AsciiPrefixLength(data + i, size - i);
        std::memcpy(out, data + i, ascii);
        out += ascii;
        i += ascii;
        // Then the characters up to the next ASCII byte.
        while (i < size && data[i] >= 0x80) {
            const size_t length = SequenceLength(data[i]);
            const size_t have = length == 0 ? 1 : ContinuationsPresent(data + i, length, size - i);
            if (have == length) {
                out = put(data + i, length, out);
            } else if (length != 0 && i + have == size) {
                std::memcpy(pending_, data + i, have);  // cut by the end of the piece
                pendingSize_ = have;
            } else {
                out = notUtf8(out);  // one "?" for what was read
            }
            i += have;
        }
    }
    return out;
}

char* Utf8ToGbkEncoder::finish(char* out) {
    if (pendingSize_ == 0) return out;
    pendingSize_ = 0;
    return notUtf8(out);
}

void GbkDecoder::ConverterCloser::operator()(UConverter* converter) const {
    ucnv_close(converter);
}

GbkDecoder::GbkDecoder() : converter_(OpenCodePage936()) {}
GbkDecoder::~GbkDecoder() = default;

void GbkDecoder::convert(std::string_view bytes, bool flush, std::u16string& out) {
    // Every character of the code page takes at least one byte, and a byte
    // left over from the last piece adds at most one unit.
    const size_t start = out.size();
    out.resize(start + bytes.size() + 2);
    UChar* target = out.data() + start;
    const char* source = bytes.data();
    UErrorCode error = U_ZERO_ERROR;
    ucnv_toUnicode(converter_.get(), &target, out.data() + out.size(), &source,
                   bytes.data() + bytes.size(), nullptr, flush, &error);
    if (U_FAILURE(error)) throw std::runtime_error("code page 936 conversion failed");
    out.resize(static_cast<size_t>(target - out.data()));
}

void GbkDecoder::decode(std::string_view bytes, std::u16string& out) {
    // ASCII bytes are their own units whenever ICU holds no lead byte, and
    // they are most of what passes through here; ICU takes the rest, up to
    // two ASCII bytes in a row (the first may still be a trail byte, the
    // second cannot be).
    size_t i = 0;
    while (i < bytes.size()) {
        size_t ascii = i;
        UErrorCode error = U_ZERO_ERROR;
        if (ucnv_toUCountPending(converter_.get(), &error) <= 0)
            while (ascii < bytes.size() && static_cast<unsigned char>(bytes[ascii]) < 0x80) ++ascii;
        if (ascii > i) {
            out.append(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                       bytes.begin() + static_cast<std::ptrdiff_t>(ascii));
            i = ascii;
            continue;
        }
        size_t end = i + 1;
        while (end < bytes.size() && !(static_cast<unsigned char>(bytes[end]) < 0x80 &&
                                       static_cast<unsigned char>(bytes[end - 1]) < 0x80))
            ++end;
        convert(bytes.substr(i, end - i), false, out);
        i = end;
    }
}

void GbkDecoder::finish(std::u16string& out) {
    convert({}, true, out);
}

std::string ToGbkText(std::u16string_view text) {
    std::string out;
    GbkEncoder encoder;
    encoder.encode(text, out);
    encoder.finish(out);
    return out;
}

std::u16string FromGbkText(std::string_view bytes) {
    std::u16string out;
    GbkDecoder decoder;
    decoder.decode(bytes, out);
    decoder.finish(out);
    return out;
}

std::string_view GbkBytesOfUnit(char16_t unit) {
    const UnitBytes& entry = UnitTable()[unit];
    return std::string_view(entry.bytes, entry.length);
}

}  // namespace marvessa
