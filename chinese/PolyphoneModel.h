#pragma once

#include "chinese/ReadingDictionary.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace marvessa {

// The readings of one polyphonic character ranked by the context model, the
// likeliest first, with the probability the model gives each.
struct RankedReadings {
    static constexpr size_t kMaxReadings = 8;
    std::array<SyllableId, kMaxReadings> readings{};
    std::array<float, kMaxReadings> probability{};
    size_t count = 0;
};

// A log-linear classifier per polyphonic character over the characters around
// it: the characters one and two places either side, the pairs left of it,
// right of it and around it, and how near the ends of the run it stands. It reads characters no word settled (its
// training marks them apart from the others), and those a word gives a
// reading the labelled sentences mostly read otherwise (知识 shi5 where the
// sentences read shí, 黄陂 bēi where they read pí). Each feature
// is hashed with the character it scores; the weights of every feature present
// add up to one score per reading, and a softmax turns the scores into
// probabilities. Trained by tools/data/train_polyphone_model.py.
class PolyphoneModel {
  public:
    // `characters` holds one line per modelled character,
    // "字 N reading... [/ reading...]": its number of features, its readings
    // in tone-number form and, after a slash, the readings of words it reads
    // over. `hashes`
    // holds each character's feature hashes in order and sorted within the
    // character; `weights` one weight per reading per feature, in 1/kScale.
    // Readings the dictionary lacks leave the character out (after the
    // slash, only the reading). Throws
    // OperationError when the data does not fit together.
    PolyphoneModel(const ReadingDictionary& syllables, std::u16string_view characters,
                   std::span<const uint32_t> hashes, std::span<const int16_t> weights);

    // Ranks the readings of text[at]; text is in folded form and holds the
    // run of characters with readings around it; `settled` says whether a
    // word or rule gave it a reading. False when the character is not modelled.
    bool rank(std::u32string_view text, size_t at, bool settled, RankedReadings& out) const;
    bool models(char32_t folded) const { return find(folded) != nullptr; }
    // Whether the model reads the character even where a word gave it this reading.
    bool overrulesWords(char32_t folded, SyllableId wordReading) const {
        const Entry* entry = find(folded);
        if (!entry) return false;
        for (uint32_t k = 0; k < entry->doubtedCount; ++k)
            if (doubted_[entry->firstDoubted + k] == wordReading) return true;
        return false;
    }

    static constexpr float kScale = 256;

  private:
    struct Entry {
        char32_t character = 0;
        uint32_t firstFeature = 0, featureCount = 0;
        uint32_t firstWeight = 0;
        uint32_t firstReading = 0, readingCount = 0;
        uint32_t firstSlot = 0, slotMask = 0;
        uint32_t firstDoubted = 0, doubtedCount = 0;
    };
    const Entry* find(char32_t folded) const {
        if (folded < 0x10000) {
            const uint16_t e = entryOfBasic_[folded];
            return e ? &entries_[e - 1] : nullptr;
        }
        return findBeyondBasic(folded);
    }
    const Entry* findBeyondBasic(char32_t folded) const;

    std::vector<Entry> entries_;  // sorted by character
    // For the basic plane: one more than the entry of each character, 0 for none.
    std::vector<uint16_t> entryOfBasic_;
    std::vector<SyllableId> readings_;
    // The word readings each character reads over.
    std::vector<SyllableId> doubted_;
    std::span<const int16_t> weights_;
    // Each character's features in an open-addressing table of its own (a
    // power of two, at most half full, hash 0 a free slot), all of them in
    // one array: a common character's table stays in cache.
    struct Slot {
        uint32_t hash = 0;
        uint32_t firstWeight = 0;
    };
    std::vector<Slot> slots_;
};

// The hash of one feature of a character: FNV-1a over 32-bit values.
constexpr uint32_t FeatureHash(std::initializer_list<uint32_t> values) {
    uint32_t hash = 2166136261u;
    for (uint32_t v : values) hash = (hash ^ v) * 16777619u;
    return hash;
}

// The built-in model (chinese/data/PolyphoneModel*.inc) for a dictionary's syllables.
std::shared_ptr<const PolyphoneModel> BuiltInPolyphoneModel(const ReadingDictionary& dictionary);

}  // namespace marvessa
