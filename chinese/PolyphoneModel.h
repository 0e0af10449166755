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
// it: the characters at offsets -3..+3, the pairs left of it, right of it and
// around it, the characters within four places either side, and the reading
// the dictionary gave it with whether a word settled that reading (the model
// learns where the dictionary's words go wrong). Each feature
// is hashed with the character it scores; the weights of every feature present
// add up to one score per reading, and a softmax turns the scores into
// probabilities. Trained by scripts/train_polyphone_model.py.
class PolyphoneModel {
  public:
    // `characters` holds one line per modelled character, "字 N reading...":
    // its number of features and its readings in tone-number form. `hashes`
    // holds each character's feature hashes in order and sorted within the
    // character; `weights` one weight per reading per feature, in 1/kScale.
    // Readings the dictionary lacks leave the character out. Throws
    // OperationError when the data does not fit together.
    PolyphoneModel(const ReadingDictionary& syllables, std::u16string_view characters,
                   std::span<const uint32_t> hashes, std::span<const int16_t> weights);

    // Ranks the readings of text[at]; text is in folded form and holds the
    // run of characters with readings around it, `current` is the reading the
    // dictionary gave it and `settled` whether a word or rule did. False when
    // the character is not modelled.
    bool rank(std::u32string_view text, size_t at, const Syllable& current, bool settled,
              RankedReadings& out) const;
    bool models(char32_t folded) const { return find(folded) != nullptr; }

    static constexpr float kScale = 256;

  private:
    struct Entry {
        char32_t character = 0;
        uint32_t firstFeature = 0, featureCount = 0;
        uint32_t firstWeight = 0;
        uint32_t firstReading = 0, readingCount = 0;
    };
    const Entry* find(char32_t folded) const;

    std::vector<Entry> entries_;  // sorted by character
    std::vector<SyllableId> readings_;
    std::span<const int16_t> weights_;
    // Every feature of every character in one open-addressing table keyed by
    // character << 32 | hash (key 0 is a free slot), to its first weight.
    struct Slot {
        uint64_t key = 0;
        uint32_t firstWeight = 0;
    };
    std::vector<Slot> slots_;
    unsigned slotShift_ = 0;
    size_t slotOf(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> slotShift_); }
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
