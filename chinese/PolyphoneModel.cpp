/*
 * Ranks the possible readings of a character by the characters around it. The constructor reads
 * text lines alongside two flat arrays of hashes and weights that carry no marks of their own;
 * running totals of each line's counts tell which part belongs to which character. It then builds
 * a small hash table per character, and rank looks up the features of a place there, sums their
 * weights per reading and turns the sums into probabilities. Data that does not add up throws
 * before a model exists.
 */
#include "chinese/PolyphoneModel.h"

#include "common/Errors.h"
#include "common/Surrogates.h"

#include <algorithm>
#include <cmath>

namespace marvessa {
namespace {

// Stands for the places before and after the run.
constexpr uint32_t kEdge = 1;

[[noreturn]] void Malformed(std::u16string_view what) {
    throw OperationError(u"The polyphone model is malformed: " + std::u16string(what));
}

}  // namespace

// The weights are kept as a view, so the array behind them must outlive the model; the hashes are
// copied into the slot tables.
PolyphoneModel::PolyphoneModel(const ReadingDictionary& syllables, std::u16string_view characters,
                               std::span<const uint32_t> hashes, std::span<const int16_t> weights)
    : weights_(weights) {
    uint32_t feature = 0, weight = 0;
    for (size_t pos = 0; pos < characters.size();) {
        size_t end = characters.find(u'\n', pos);
        if (end == std::u16string_view::npos) Malformed(u"a line has no end");
        std::u16string_view line = characters.substr(pos, end - pos);
        pos = end + 1;
        // "字 N reading reading..."
        if (line.empty()) Malformed(u"a line is empty");
        size_t at = 0;
        const char32_t c = NextCodePoint(line, at);
        if (at >= line.size() || line[at] != u' ') Malformed(u"a line starts without a character");
        ++at;
        uint32_t count = 0;
        for (; at < line.size() && line[at] >= u'0' && line[at] <= u'9'; ++at)
            count = count * 10 + (line[at] - u'0');
        // Takes the totals from before this line, so the entry points at its own first hash and
        // weight. With 3 features and 2 readings, the next character starts 3 hashes and 6 weights
        // further on.
        Entry entry{c, feature, count, weight, static_cast<uint32_t>(readings_.size()), 0, 0, 0,
                    static_cast<uint32_t>(doubted_.size()), 0};
        bool known = true, afterSlash = false;
        while (at < line.size()) {
            if (line[at] != u' ') Malformed(u"readings are not separated by spaces");
            size_t next = std::min(line.find(u' ', at + 1), line.size());
            std::u16string_view text = line.substr(at + 1, next - at - 1);
            at = next;
            if (text == u"/" && !afterSlash) {
                afterSlash = true;
                continue;
            }
            if (text.size() < 2 || text.back() < u'1' || text.back() > u'5') Malformed(u"a reading has no tone");
            SyllableId id = 0;
            const bool found =
                syllables.find(text.substr(0, text.size() - 1), static_cast<uint8_t>(text.back() - u'0'), id);
            if (afterSlash) {
                if (found) {
                    doubted_.push_back(id);
                    ++entry.doubtedCount;
                }
                continue;
            }
            // An unknown reading still takes a place, with id 0, because the weight totals need
            // the full count; the whole entry is dropped at the end of the line.
            if (!found) known = false;
            readings_.push_back(id);
            ++entry.readingCount;
        }
        if (entry.readingCount == 0 || entry.readingCount > RankedReadings::kMaxReadings)
            Malformed(u"a character has no readings or too many");
        // The totals move on even for a character that is then left out, or the later ones would
        // take the wrong hashes and weights.
        feature += count;
        weight += count * entry.readingCount;
        if (feature > hashes.size() || weight > weights.size()) Malformed(u"the weights end early");
        // Strictly rising order rules out duplicates, and the binary search in findBeyondBasic
        // depends on it.
        if (!entries_.empty() && entries_.back().character >= c) Malformed(u"the characters are not sorted");
        if (known) {
            entries_.push_back(entry);
        } else {
            readings_.resize(entry.firstReading);
            doubted_.resize(entry.firstDoubted);
        }
    }
    if (feature != hashes.size() || weight != weights.size()) Malformed(u"weights are left over");
    if (entries_.size() >= 0xFFFF) Malformed(u"too many characters");
    entryOfBasic_.assign(0x10000, 0);
    for (size_t e = 0; e < entries_.size(); ++e)
        if (entries_[e].character < 0x10000) entryOfBasic_[entries_[e].character] = static_cast<uint16_t>(e + 1);
    for (Entry& entry : entries_) {
        // Five features give 16 slots, as 2, 4 and 8 are all below 10. At least half the slots
        // stay free, so a probe here or in rank stops at a free slot at the latest.
        uint32_t size = 2;
        while (size < 2 * entry.featureCount) size *= 2;
        entry.firstSlot = static_cast<uint32_t>(slots_.size());
        entry.slotMask = size - 1;
        slots_.resize(slots_.size() + size);
        Slot* table = slots_.data() + entry.firstSlot;
        for (uint32_t f = 0; f < entry.featureCount; ++f) {
            const uint32_t hash = hashes[entry.firstFeature + f];
            if (hash == 0) Malformed(u"a feature hashes to 0");
            uint32_t slot = hash & entry.slotMask;
            while (table[slot].hash != 0 && table[slot].hash != hash) slot = (slot + 1) & entry.slotMask;
            table[slot] = {hash, entry.firstWeight + f * entry.readingCount};
        }
    }
}

const PolyphoneModel::Entry* PolyphoneModel::findBeyondBasic(char32_t folded) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), folded,
                               [](const Entry& e, char32_t c) { return e.character < c; });
    return it != entries_.end() && it->character == folded ? &*it : nullptr;
}

bool PolyphoneModel::rank(std::u32string_view text, size_t at, bool settled, RankedReadings& out) const {
    const Entry* entry = find(text[at]);
    if (!entry) return false;
    const size_t n = entry->readingCount;
    if (n == 1) {  // every sentence read it alike
        out.count = 1;
        out.readings[0] = readings_[entry->firstReading];
        out.probability[0] = 1;
        return true;
    }
    std::array<int32_t, RankedReadings::kMaxReadings> score{};
    const Slot* table = slots_.data() + entry->firstSlot;
    auto add = [&](uint32_t hash) {
        for (uint32_t slot = hash & entry->slotMask;; slot = (slot + 1) & entry->slotMask) {
            if (table[slot].hash == hash) {
                const int16_t* w = weights_.data() + table[slot].firstWeight;
                for (size_t r = 0; r < n; ++r) score[r] += w[r];
                return;
            }
            if (table[slot].hash == 0) return;
        }
    };
    auto around = [&](int offset) -> uint32_t {
        const auto i = static_cast<ptrdiff_t>(at) + offset;
        return i < 0 || i >= static_cast<ptrdiff_t>(text.size()) ? kEdge : static_cast<uint32_t>(text[static_cast<size_t>(i)]);
    };
    const uint32_t left2 = around(-2), left = around(-1), right = around(1), right2 = around(2);
    add(FeatureHash({0}));
    // Present only where no word or rule gave a reading, so its weights shift the scores of such
    // places alone.
    if (!settled) add(FeatureHash({11}));
    add(FeatureHash({1, left}));
    add(FeatureHash({2, right}));
    add(FeatureHash({3, left2}));
    add(FeatureHash({4, right2}));
    add(FeatureHash({7, left2, left}));
    add(FeatureHash({8, right, right2}));
    add(FeatureHash({9, left, right}));
    // How near the run's ends it stands, up to 3 places.
    const auto nearEnd = [](size_t places) { return static_cast<uint32_t>(std::min<size_t>(places, 3)); };
    // The first of five characters gives 0 and 3, as the 4 places behind it are cut to 3.
    add(FeatureHash({18, nearEnd(at), nearEnd(text.size() - 1 - at)}));

    // Softmax, then the readings by falling probability (ties keep the order
    // of the data).
    const int32_t top = *std::max_element(score.begin(), score.begin() + static_cast<ptrdiff_t>(n));
    std::array<float, RankedReadings::kMaxReadings> p{};
    float sum = 0;
    // Measured from the top score, each exponent is at most 0, so exp cannot overflow and the sum
    // is at least 1. Scores of 512 and 256 give 1 and exp(-1) = 0.37, hence probabilities of about
    // 0.73 and 0.27.
    for (size_t r = 0; r < n; ++r) sum += p[r] = std::exp(static_cast<float>(score[r] - top) / kScale);
    // Insertion sort: a handful of readings, and stable.
    std::array<size_t, RankedReadings::kMaxReadings> order{};
    for (size_t r = 0; r < n; ++r) {
        size_t k = r;
        // Only a strictly lower score moves back: scores 10, 30, 30 give the order 1, 2, 0.
        for (; k > 0 && score[order[k - 1]] < score[r]; --k) order[k] = order[k - 1];
        order[k] = r;
    }
    out.count = n;
    for (size_t k = 0; k < n; ++k) {
        out.readings[k] = readings_[entry->firstReading + order[k]];
        out.probability[k] = p[order[k]] / sum;
    }
    return true;
}

}  // namespace marvessa
