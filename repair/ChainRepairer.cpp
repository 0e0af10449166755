#include "repair/ChainRepairer.h"

namespace marvessa {

namespace {

// Text as Windows read and wrote it, in forms StrictEncoder writes back:
// Shift_JIS's control codes in place, HKSCS's letters with a mark as the one
// private-use code point each.
constexpr StrictDecoding kAsWindowsReads{.shiftJisControls = StrictDecoding::ShiftJisControls::InPlace,
                                         .hkscsMarks = StrictDecoding::HkscsMarks::PrivateUse,
                                         .failurePlace = StrictDecoding::FailurePlace::NotAsked,
                                         .converter = ConverterSource::ThreadPool};

}  // namespace

ChainRepairer::Step::Step(Garbling garbling)
    : encoder_(garbling.readAs), decoder_(garbling.written, kAsWindowsReads) {
    // Latin-1 and Windows-1252 are written from a table that drops nothing,
    // and both readings of a byte must give it back.
    if (!IsSingleByteLatin(garbling.readAs)) readBack_.emplace(garbling.readAs, kAsWindowsReads);
}

bool ChainRepairer::Step::run(std::u16string_view units, std::u16string& out, bool last) {
    bytes_.clear();
    if (!encoder_.encode(units, bytes_, last)) return false;
    if (readBack_) {
        // The decoder may lag behind the input. If "AB" is pending and only "A" reads back, "B"
        // waits for the next piece; on the last piece nothing may be left over.
        pending_ += units;
        readBackUnits_.clear();
        if (!readBack_->decode(bytes_, readBackUnits_, last) ||
            !std::u16string_view(pending_).starts_with(readBackUnits_) ||
            (last && pending_.size() != readBackUnits_.size()))
            return false;
        pending_.erase(0, readBackUnits_.size());
    }
    return decoder_.decode(bytes_, out, last);
}

ChainRepairer::ChainRepairer(const RepairChain& chain) {
    steps_.reserve(chain.garblings.size());
    for (auto garbling = chain.garblings.rbegin(); garbling != chain.garblings.rend(); ++garbling)
        steps_.emplace_back(*garbling);
}

size_t ChainRepairer::unconfirmed() const {
    size_t units = 0;
    for (const Step& step : steps_) units += step.unconfirmed();
    return units;
}

bool ChainRepairer::convert(std::u16string_view units, std::u16string& out, bool last) {
    if (failed_) return false;
    for (size_t i = 0; i < steps_.size(); ++i) {
        // Alternating buffers keep a step from clearing the text it reads: step 1 reads
        // between_[0] and writes between_[1].
        std::u16string& into = i + 1 == steps_.size() ? out : between_[i % 2];
        if (&into != &out) into.clear();
        if (!steps_[i].run(units, into, last)) {
            failed_ = true;
            return false;
        }
        units = into;
    }
    // An empty chain passes the text through unchanged.
    if (steps_.empty()) out += units;
    return true;
}

bool ChainRepairer::feed(std::u16string_view units, std::u16string& out) {
    return convert(units, out, false);
}

bool ChainRepairer::finish(std::u16string& out) {
    return convert({}, out, true);
}

}  // namespace marvessa
