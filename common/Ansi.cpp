/*
 * Converts between UTF-16 and code page 936 through ICU. Both directions share one converter per
 * thread, opened on first use and reset before each conversion. Unmappable characters go through a
 * callback that writes the substitute, so they do not end the conversion with an error. The
 * per-unit lookup fills its table by calling the ordinary conversion, which keeps the two in
 * agreement.
 */
#include "common/Ansi.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>
#include <unicode/ucnv_err.h>

#include <array>
#include <memory>
#include <stdexcept>

namespace marvessa {
namespace {

// ICU's stock substitution drops some unmappable default-ignorable characters
// (U+00AD, U+200B, U+FEFF) instead of substituting them; this always writes "?".
void WriteQuestionMark(const void*, UConverterFromUnicodeArgs* args, const UChar*, int32_t, UChar32,
                       UConverterCallbackReason reason, UErrorCode* error) {
    // The reasons up to this one report a character that could not be converted. ICU then calls
    // with the error already set, and clearing it lets the conversion go on after the "?".
    if (reason > UCNV_IRREGULAR) return;  // reset, close, clone
    *error = U_ZERO_ERROR;
    ucnv_cbFromUWriteBytes(args, "?", 1, 0, error);
}

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenCodePage936() {
    UErrorCode error = U_ZERO_ERROR;
    Converter converter(ucnv_open("windows-936", &error));
    if (U_FAILURE(error)) throw std::runtime_error("ICU cannot open code page windows-936");
    // Asks ICU not to use the table's one-way fallback mappings, so a character that has only such
    // a mapping is left to the callback.
    ucnv_setFallback(converter.get(), false);
    ucnv_setFromUCallBack(converter.get(), WriteQuestionMark, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error)) throw std::runtime_error("ICU refuses the substitution callback");
    return converter;
}

// Converters carry state during a call, so each thread keeps its own.
UConverter* CodePage936() {
    thread_local Converter converter = OpenCodePage936();
    return converter.get();
}

}  // namespace

std::string ToAnsiText(std::u16string_view text) {
    if (text.empty()) return {};
    UConverter* converter = CodePage936();
    // The converter is reused, so anything an earlier call left behind must not affect this text.
    ucnv_resetFromUnicode(converter);
    // Code page 936 writes at most two bytes per UTF-16 unit.
    std::string out(text.size() * 2, '\0');
    char* target = out.data();
    const UChar* source = text.data();
    UErrorCode error = U_ZERO_ERROR;
    // The true argument marks the end of the input, so a lead surrogate in last place is dealt
    // with now and not kept for another call.
    ucnv_fromUnicode(converter, &target, out.data() + out.size(), &source,
                     text.data() + text.size(), nullptr, true, &error);
    if (U_FAILURE(error)) throw std::runtime_error("code page 936 conversion failed");
    // ICU has moved target past the last byte written. For "中a" the buffer has 4 bytes, 3 are
    // used, and the rest is cut off.
    out.resize(static_cast<size_t>(target - out.data()));
    return out;
}

std::u16string FromAnsiText(std::string_view bytes) {
    if (bytes.empty()) return {};
    UConverter* converter = CodePage936();
    ucnv_resetToUnicode(converter);
    // Every character of the code page takes at least one byte.
    std::u16string out(bytes.size(), u'\0');
    UChar* target = out.data();
    const char* source = bytes.data();
    UErrorCode error = U_ZERO_ERROR;
    // Here too the input is flagged as complete, so a lead byte without its second byte is
    // resolved within this call.
    ucnv_toUnicode(converter, &target, out.data() + out.size(), &source,
                   bytes.data() + bytes.size(), nullptr, true, &error);
    if (U_FAILURE(error)) throw std::runtime_error("code page 936 conversion failed");
    out.resize(static_cast<size_t>(target - out.data()));
    return out;
}

std::string_view AnsiBytesOfUnit(char16_t unit) {
    struct Entry {
        char bytes[2];
        unsigned char length;
    };
    // Initialising a local static happens once even when threads race for it, and the table is
    // only read afterwards. Returned views point into it, so they do not depend on the caller's
    // data.
    static const std::unique_ptr<std::array<Entry, 0x10000>> table = [] {
        auto entries = std::make_unique<std::array<Entry, 0x10000>>();
        for (unsigned code = 0; code < 0x10000; ++code) {
            const char16_t one = static_cast<char16_t>(code);
            const std::string bytes = ToAnsiText(std::u16string_view(&one, 1));
            Entry& entry = (*entries)[code];
            // The length is stored because U+0000 converts to a single zero byte, which a
            // terminator could not tell from no bytes. Reading bytes[0] relies on each unit giving
            // at least one byte, the "?" included.
            entry.length = static_cast<unsigned char>(bytes.size());
            entry.bytes[0] = bytes[0];
            entry.bytes[1] = bytes.size() > 1 ? bytes[1] : '\0';
        }
        return entries;
    }();
    const Entry& entry = (*table)[unit];
    return std::string_view(entry.bytes, entry.length);
}

}  // namespace marvessa
