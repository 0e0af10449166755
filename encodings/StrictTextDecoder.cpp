#include "encodings/StrictTextDecoder.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <stdexcept>
#include <string>

namespace marvessa {

void StrictTextDecoder::ConverterCloser::operator()(UConverter* converter) const {
    ucnv_close(converter);
}

StrictTextDecoder::StrictTextDecoder(TextEncoding encoding) : bom_(ByteOrderMark(encoding)) {
    const char* name = IcuConverterName(encoding);
    if (name == nullptr) name = "UTF-8";
    UErrorCode error = U_ZERO_ERROR;
    converter_.reset(ucnv_open(name, &error));
    if (U_FAILURE(error)) throw std::runtime_error(std::string("ICU cannot open ") + name);
    ucnv_setFallback(converter_.get(), false);
    ucnv_setToUCallBack(converter_.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &error);
    if (U_FAILURE(error)) throw std::runtime_error("ICU refuses the stop callback");
}

StrictTextDecoder::~StrictTextDecoder() = default;

bool StrictTextDecoder::decode(std::string_view bytes, std::u16string& out, bool last) {
    if (failed_) return false;
    consumed_ += bytes.size();
    // The mark, possibly cut by pieces: its bytes are dropped as they match;
    // a mismatch hands what matched to the converter as text.
    std::string held;
    if (inBom_ && !bom_.empty()) {
        while (!bytes.empty() && bomSeen_ < bom_.size() && bytes[0] == bom_[bomSeen_]) {
            ++bomSeen_;
            bytes.remove_prefix(1);
        }
        if (bomSeen_ < bom_.size() && bytes.empty() && !last) return true;
        if (bomSeen_ < bom_.size()) held.assign(bom_.substr(0, bomSeen_));
    }
    inBom_ = false;
    if (!held.empty()) {
        held.append(bytes);
        bytes = held;
    }
    const uint64_t dataStart = consumed_ - bytes.size();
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
        ucnv_toUnicode(converter_.get(), &target, base + out.size(), &source, sourceEnd, nullptr,
                       last, &error);
        start = static_cast<size_t>(target - base);
        out.resize(start);
        if (error == U_BUFFER_OVERFLOW_ERROR) continue;
        if (U_FAILURE(error)) {
            char invalid[32];
            int8_t length = sizeof invalid;
            UErrorCode ignored = U_ZERO_ERROR;
            ucnv_getInvalidChars(converter_.get(), invalid, &length, &ignored);
            if (U_FAILURE(ignored)) length = 0;
            const uint64_t end = dataStart + static_cast<uint64_t>(source - bytes.data());
            const uint64_t bad = end >= static_cast<uint64_t>(length) ? end - static_cast<uint64_t>(length) : 0;
            failureOffset_ = bad;
            failed_ = true;
            return false;
        }
        return true;
    }
}

}  // namespace marvessa
