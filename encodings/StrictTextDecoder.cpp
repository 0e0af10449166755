#include "encodings/StrictTextDecoder.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace marvessa {

void StrictTextDecoder::ConverterCloser::operator()(UConverter* converter) const {
    ucnv_close(converter);
}

StrictTextDecoder::StrictTextDecoder(TextEncoding encoding)
    : name_(IcuConverterName(encoding)), bom_(ByteOrderMark(encoding)), utf16_(IsUtf16(encoding)) {
    if (name_ == nullptr) name_ = "UTF-8";
    UErrorCode error = U_ZERO_ERROR;
    converter_.reset(ucnv_open(name_, &error));
    if (U_FAILURE(error)) throw std::runtime_error(std::string("ICU cannot open ") + name_);
    ucnv_setFallback(converter_.get(), false);
    ucnv_setToUCallBack(converter_.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &error);
    if (U_FAILURE(error)) throw std::runtime_error("ICU refuses the stop callback");
}

StrictTextDecoder::~StrictTextDecoder() = default;

uint64_t StrictTextDecoder::FirstBadByte(std::string_view bytes, bool last) const {
    UErrorCode error = U_ZERO_ERROR;
    std::unique_ptr<UConverter, ConverterCloser> converter(ucnv_open(name_, &error));
    ucnv_setFallback(converter.get(), false);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    if (U_FAILURE(error)) return 0;
    std::u16string scratch(bytes.size() + 16, u'\0');
    UChar* target = reinterpret_cast<UChar*>(scratch.data());
    const char* source = bytes.data();
    ucnv_toUnicode(converter.get(), &target, target + scratch.size(), &source,
                   bytes.data() + bytes.size(), nullptr, last, &error);
    char invalid[32];
    int8_t length = sizeof invalid;
    UErrorCode ignored = U_ZERO_ERROR;
    ucnv_getInvalidChars(converter.get(), invalid, &length, &ignored);
    if (U_FAILURE(ignored)) length = 0;
    const auto end = static_cast<uint64_t>(source - bytes.data());
    return end >= static_cast<uint64_t>(length) ? end - static_cast<uint64_t>(length) : 0;
}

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
        if (bomSeen_ < bom_.size())
            held.assign(bom_.substr(0, bomSeen_));
        else
            dropped_ = bom_.size();
    }
    inBom_ = false;
    if (!held.empty()) {
        held.append(bytes);
        bytes = held;
    }
    const uint64_t dataStart = consumed_ - bytes.size();
    UErrorCode counting = U_ZERO_ERROR;
    const size_t pending =
        static_cast<size_t>(std::max(0, ucnv_toUCountPending(converter_.get(), &counting)));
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
            // ICU counts the bytes of a sequence cut by pieces differently:
            // read the piece again, from the start of the sequence it had
            // pending, in one call, as the whole input would be read.
            std::string window = tail_.substr(tail_.size() - std::min(tail_.size(), pending));
            window.append(bytes);
            failureOffset_ = dataStart - std::min(tail_.size(), pending) + FirstBadByte(window, last);
            if (utf16_ && failureOffset_ >= dropped_)
                failureOffset_ = dropped_ + ((failureOffset_ - dropped_) & ~uint64_t{1});
            failed_ = true;
            return false;
        }
        tail_.append(bytes.substr(bytes.size() - std::min<size_t>(bytes.size(), kTail)));
        if (tail_.size() > kTail) tail_.erase(0, tail_.size() - kTail);
        return true;
    }
}

}  // namespace marvessa
