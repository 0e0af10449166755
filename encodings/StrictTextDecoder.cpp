/*
 * Turns pieces of bytes into UTF-16 through an ICU converter that stops at bad input, and works
 * out where that input starts. decode drops the byte-order mark, converts, and then corrects only
 * the units it has just appended: control codes, Big5 swaps, the private-use check and, last, the
 * sequences. When failures are to be located, tail_ keeps the last bytes converted, so that a
 * sequence cut between pieces can be read again whole by a fresh converter. After a failure decode
 * answers false to each later call.
 */
#include "encodings/StrictTextDecoder.h"

#include "common/Surrogates.h"
#include "encodings/Big5Readings.h"
#include "encodings/Ibm943Controls.h"
#include "encodings/IcuConverter.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace marvessa {

namespace {

// A private-use code point, whole or as the lead of a pair (planes 15 and 16).
bool IsPrivateUseUnit(char16_t unit) {
    // U+F0000, the first code point of plane 15, has the lead 0xD800 + (0xE0000 >> 10) = 0xDB80.
    return (unit >= 0xE000 && unit <= 0xF8FF) || (unit >= 0xDB80 && unit <= 0xDBFF);
}

}  // namespace

StrictTextDecoder::StrictTextDecoder(TextEncoding encoding, bool allowPrivateUse)
    : StrictTextDecoder(encoding, {.privateUse = allowPrivateUse ? StrictDecoding::PrivateUse::Kept
                                                                 : StrictDecoding::PrivateUse::Refused}) {}

// findsFailures_ is computed from refusesPrivateUse_, which must stay declared before it. Refusing
// private use turns the bookkeeping on even when the failure place was not asked for, because that
// branch of decode needs tail_ and the pending count.
StrictTextDecoder::StrictTextDecoder(TextEncoding encoding, StrictDecoding options)
    : converter_(TakeExactConverter(encoding, options.converter)),
      encoding_(encoding),
      bom_(ByteOrderMark(encoding)),
      swap_(encoding == TextEncoding::Big5Hkscs ? &HkscsSwap()
            : encoding == TextEncoding::Big5    ? &EtenSwap()
                                                : nullptr),
      refusesPrivateUse_(options.privateUse == StrictDecoding::PrivateUse::Refused && IsCodePage(encoding)),
      findsFailures_(options.failurePlace == StrictDecoding::FailurePlace::Found || refusesPrivateUse_),
      undoesRotation_(encoding == TextEncoding::ShiftJis &&
                      options.shiftJisControls == StrictDecoding::ShiftJisControls::InPlace),
      expandsSequences_(options.hkscsMarks == StrictDecoding::HkscsMarks::Sequences) {}

StrictTextDecoder::~StrictTextDecoder() = default;
StrictTextDecoder::StrictTextDecoder(StrictTextDecoder&&) noexcept = default;
StrictTextDecoder& StrictTextDecoder::operator=(StrictTextDecoder&&) noexcept = default;

uint64_t StrictTextDecoder::failureOffset() const {
    // The window is read again on the first call only; the answer is then kept, which is why a
    // const method writes to a mutable member.
    if (!failureOffset_) {
        uint64_t offset = failureWindowStart_ + FirstBadByte(failureWindow_, failureAtEnd_);
        // A bad UTF-16 unit is reported at its first byte, counted from the end of the mark: with
        // a 2-byte mark, offset 7 becomes 2 + (5 & ~1) = 6.
        if (IsUtf16(encoding_) && offset >= dropped_) offset = dropped_ + ((offset - dropped_) & ~uint64_t{1});
        failureOffset_ = offset;
    }
    return *failureOffset_;
}

uint64_t StrictTextDecoder::FirstBadByte(std::string_view bytes, bool last) const {
    const IcuConverterPointer converter = OpenExactConverter(IcuConverterName(encoding_));
    std::u16string scratch;
    const size_t end = AppendExactUnits(converter.get(), bytes, scratch, last).bytesRead;
    // Where ICU stopped, less the bytes of the sequence it found bad.
    char invalid[32];
    // Goes in as the room in `invalid` and comes back as the number of bad bytes.
    int8_t length = sizeof invalid;
    UErrorCode ignored = U_ZERO_ERROR;
    ucnv_getInvalidChars(converter.get(), invalid, &length, &ignored);
    if (U_FAILURE(ignored)) length = 0;
    // If ICU read 10 bytes and the last 2 were bad, the answer is 8. The comparison keeps the
    // unsigned subtraction from wrapping.
    return end >= static_cast<size_t>(length) ? end - static_cast<size_t>(length) : 0;
}

uint64_t StrictTextDecoder::UnitOffset(std::string_view bytes, size_t index, bool last) const {
    const IcuConverterPointer converter = OpenExactConverter(IcuConverterName(encoding_));
    std::u16string units(bytes.size() + 16, u'\0');
    std::vector<int32_t> offsets(units.size(), 0);
    UChar* target = reinterpret_cast<UChar*>(units.data());
    const char* source = bytes.data();
    UErrorCode error = U_ZERO_ERROR;
    // ICU fills `offsets` with the index of the source byte each unit came from, or a negative
    // value where it knows none. The error is not looked at: bad bytes after the wanted unit do
    // not change its offset.
    ucnv_toUnicode(converter.get(), &target, target + units.size(), &source, source + bytes.size(),
                   offsets.data(), last, &error);
    const size_t produced = static_cast<size_t>(target - reinterpret_cast<UChar*>(units.data()));
    return index < produced && offsets[index] >= 0 ? static_cast<uint64_t>(offsets[index]) : 0;
}

bool StrictTextDecoder::decode(std::string_view bytes, std::u16string& out, bool last) {
    if (failed_) return false;
    // Counts the whole piece, mark included, before any of it is removed; dataStart depends on
    // that.
    consumed_ += bytes.size();
    // The mark, possibly cut by pieces: its bytes are dropped as they match;
    // a mismatch hands what matched to the converter as text.
    std::string held;
    if (inBom_ && !bom_.empty()) {
        while (!bytes.empty() && bomSeen_ < bom_.size() && bytes[0] == bom_[bomSeen_]) {
            ++bomSeen_;
            bytes.remove_prefix(1);
        }
        // The mark may still be completed, so inBom_ stays true and the matched bytes are
        // remembered only as a count. At the end of the input they are handed on as text instead.
        if (bomSeen_ < bom_.size() && bytes.empty() && !last) return true;
        if (bomSeen_ < bom_.size())
            held.assign(bom_.substr(0, bomSeen_));
        else
            dropped_ = bom_.size();
    }
    inBom_ = false;
    // `bytes` views `held` from here on, so `held` is declared outside these blocks to outlive the
    // conversion.
    if (!held.empty()) {
        held.append(bytes);
        bytes = held;
    }
    // Bytes put back from an earlier piece move the start back: for the UTF-8 mark, pieces EF BB
    // and 41 give 3 - 3 = 0, while EF BB BF 41 in one piece gives 4 - 1 = 3.
    const uint64_t dataStart = consumed_ - bytes.size();
    // Must be asked before the conversion, which uses up the pending bytes. ICU answers a negative
    // number on an error, taken as 0.
    UErrorCode counting = U_ZERO_ERROR;
    const size_t pending =
        findsFailures_ ? static_cast<size_t>(std::max(0, ucnv_toUCountPending(converter_.get(), &counting)))
                       : 0;
    const size_t begin = out.size();
    // A failure is acted on only further down, because the units read before the bad bytes still
    // need the corrections.
    const bool complete = AppendExactUnits(converter_.get(), bytes, out, last).complete;
    if (undoesRotation_)
        for (size_t i = begin; i < out.size(); ++i) out[i] = FromIbm943(out[i]);
    const PrivateUseSwap* const swap = swap_;
    if (swap)
        for (size_t i = begin; i < out.size(); ++i)
            if (const auto swapped = swap->fromPrivateUse.find(out[i]);
                swapped != swap->fromPrivateUse.end())
                out[i] = swapped->second;
    // Runs after the swap, so codes that now have a real character pass. The codes for a letter
    // and its mark pass too, even when they are to stay private-use.
    if (refusesPrivateUse_) {
        const auto found = std::find_if(
            out.begin() + static_cast<std::ptrdiff_t>(begin), out.end(), [&](char16_t unit) {
                return IsPrivateUseUnit(unit) && !(swap && swap->sequences.contains(unit));
            });
        if (found != out.end()) {
            // Characters before bad bytes are read first, so this one comes
            // first. ICU counts the units of a sequence cut by pieces from
            // where it started: read again from there, as below.
            const size_t index = static_cast<size_t>(found - out.begin());
            const size_t held = std::min(tail_.size(), pending);
            std::string window = tail_.substr(tail_.size() - held);
            window.append(bytes);
            size_t at = index;
            privateUse_ = NextCodePoint(out, at);
            // With dataStart 100 and one byte held from the piece before, a unit at byte 0 of the
            // window starts at 100 - 1 + 0 = 99.
            failureOffset_ = dataStart - held + UnitOffset(window, index - begin, last);
            out.resize(index);
            failed_ = true;
            return false;
        }
    }
    // Expanding changes the number of units, so it must follow the search above, whose index has
    // to count units as ICU produced them. The earlier corrections replace one unit by one.
    if (swap && expandsSequences_ &&
        std::any_of(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end(),
                    [&](char16_t unit) { return swap->sequences.contains(unit); })) {
        std::u16string expanded;
        for (size_t i = begin; i < out.size(); ++i) {
            if (const auto sequence = swap->sequences.find(out[i]);
                sequence != swap->sequences.end())
                expanded.append(sequence->second.begin(), sequence->second.end());
            else
                expanded += out[i];
        }
        out.replace(begin, std::u16string::npos, expanded);
    }
    if (!complete) {
        failed_ = true;
        if (!findsFailures_) return false;
        // ICU counts the bytes of a sequence cut by pieces differently:
        // read the piece again, from the start of the sequence it had
        // pending, in one call, as the whole input would be read.
        failureWindow_ = tail_.substr(tail_.size() - std::min(tail_.size(), pending));
        // The window is a copy, since `bytes` may be gone by the time failureOffset() reads it.
        failureWindow_.append(bytes);
        failureWindowStart_ = dataStart - std::min(tail_.size(), pending);
        failureAtEnd_ = last;
        failureOffset_.reset();
        return false;
    }
    if (findsFailures_) {
        // Short pieces add to the tail instead of replacing it: 6 bytes kept and 5 new ones make
        // 11, and the first 3 are erased.
        tail_.append(bytes.substr(bytes.size() - std::min<size_t>(bytes.size(), kTail)));
        if (tail_.size() > kTail) tail_.erase(0, tail_.size() - kTail);
    }
    return true;
}

}  // namespace marvessa
