#include "encodings/StrictTextDecoder.h"

#include "encodings/IcuConverter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace marvessa {

namespace {

const char* ConverterName(TextEncoding encoding) {
    const char* name = IcuConverterName(encoding);
    return name ? name : "UTF-8";
}

}  // namespace

StrictTextDecoder::StrictTextDecoder(TextEncoding encoding)
    : converter_(OpenExactConverter(ConverterName(encoding))),
      name_(ConverterName(encoding)),
      bom_(ByteOrderMark(encoding)),
      utf16_(IsUtf16(encoding)) {}

StrictTextDecoder::~StrictTextDecoder() = default;

uint64_t StrictTextDecoder::FirstBadByte(std::string_view bytes, bool last) const {
    const IcuConverterPointer converter = OpenExactConverter(name_);
    std::u16string scratch;
    const size_t end = AppendExactUnits(converter.get(), bytes, scratch, last).bytesRead;
    // Where ICU stopped, less the bytes of the sequence it found bad.
    char invalid[32];
    int8_t length = sizeof invalid;
    UErrorCode ignored = U_ZERO_ERROR;
    ucnv_getInvalidChars(converter.get(), invalid, &length, &ignored);
    if (U_FAILURE(ignored)) length = 0;
    return end >= static_cast<size_t>(length) ? end - static_cast<size_t>(length) : 0;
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
    if (!AppendExactUnits(converter_.get(), bytes, out, last).complete) {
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

}  // namespace marvessa
