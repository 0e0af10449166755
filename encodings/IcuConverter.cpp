/*
 * Opens ICU converters that stop at input they cannot map exactly, and runs pieces of text through
 * them into strings that grow as needed. Both append functions enlarge the string, let ICU write
 * into the new room, cut the string back to what was written, and go round again while ICU reports
 * that it ran out of room. The converter carries a sequence cut between pieces, so the pieces of
 * one text must go through the same converter in order.
 */
#include "encodings/IcuConverter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <stdexcept>

namespace marvessa {

void IcuConverterCloser::operator()(UConverter* converter) const {
    ucnv_close(converter);
}

IcuConverterPointer OpenExactConverter(const char* name) {
    UErrorCode error = U_ZERO_ERROR;
    IcuConverterPointer converter(ucnv_open(name, &error));
    if (U_FAILURE(error)) throw std::runtime_error(std::string("ICU cannot open ") + name);
    ucnv_setFallback(converter.get(), false);
    // Both calls share one error code: ICU's functions do nothing once it holds a failure, so the
    // single check after them covers both.
    ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error)) throw std::runtime_error("ICU refuses the stop callbacks");
    return converter;
}

ExactConversion AppendExactUnits(UConverter* converter, std::string_view bytes, std::u16string& out,
                                 bool last) {
    const char* source = bytes.data();
    const char* const sourceEnd = source + bytes.size();
    size_t start = out.size();
    for (;;) {
        // No encoding here gives more units than bytes, but a cut sequence
        // completed by this piece may add two.
        out.resize(start + bytes.size() + 16);
        UChar* const base = reinterpret_cast<UChar*>(out.data());
        UChar* target = base + start;
        UErrorCode error = U_ZERO_ERROR;
        ucnv_toUnicode(converter, &target, base + out.size(), &source, sourceEnd, nullptr, last, &error);
        start = static_cast<size_t>(target - base);
        out.resize(start);
        // ICU has moved `source` past what it read and keeps the units that did not fit, so the
        // next round goes on without loss or repeats.
        if (error == U_BUFFER_OVERFLOW_ERROR) continue;
        return {!U_FAILURE(error), static_cast<size_t>(source - bytes.data())};
    }
}

bool AppendExactBytes(UConverter* converter, std::u16string_view units, std::string& out, bool last) {
    const UChar* source = reinterpret_cast<const UChar*>(units.data());
    const UChar* const sourceEnd = source + units.size();
    const size_t maxBytes = static_cast<size_t>(ucnv_getMaxCharSize(converter));
    size_t start = out.size();
    for (;;) {
        // Ten units at two bytes each get 10 * 2 + 16 = 36 bytes of room.
        out.resize(start + units.size() * maxBytes + 16);
        char* target = out.data() + start;
        UErrorCode error = U_ZERO_ERROR;
        ucnv_fromUnicode(converter, &target, out.data() + out.size(), &source, sourceEnd, nullptr, last, &error);
        start = static_cast<size_t>(target - out.data());
        out.resize(start);
        if (error == U_BUFFER_OVERFLOW_ERROR) continue;
        return !U_FAILURE(error);
    }
}

}  // namespace marvessa
