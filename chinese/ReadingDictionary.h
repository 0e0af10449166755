#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marvessa {

class PolyphoneModel;

// One pinyin syllable in tone-number spelling: its letters ("zhong", "lv" with
// v for ü, "ê" for ê) and its tone, 1-4, or 5 for the neutral tone.
struct Syllable {
    std::u16string letters;
    uint8_t tone = 5;
};

using SyllableId = uint16_t;

// A word of the dictionary that matched at some position: its length in
// characters, its weight (2·log2 of its frequency), and for each character
// the position of its reading among the readings of that (folded) character.
struct WordMatch {
    uint32_t length = 0;
    uint32_t weight = 0;
    std::u16string_view readingDigits;
};

// The reading model: every character's readings, the common one first, its
// weight, and a dictionary of words with the reading each character takes in
// them. Built once from the generated data (chinese/data/ReadingData.inc);
// the words stay in the data and are searched in place.
class ReadingDictionary {
  public:
    // Parses data laid out as the generated file is; throws OperationError on
    // a malformed text (a user dictionary or broken data).
    explicit ReadingDictionary(std::u16string_view data);

    // The readings of a character, the common one first; empty when unknown.
    std::span<const SyllableId> readingsOf(char32_t character) const;
    // The weight of a character read alone (0 when unknown).
    uint32_t weightOf(char32_t character) const;
    // The reading a word gives a character: its digit in the word's entry.
    SyllableId wordReading(char32_t folded, char16_t digit) const;
    // The simplified character words are looked up by, or the character itself.
    char32_t foldOf(char32_t character) const {
        return character < fold_.size() ? fold_[character] : character;
    }

    // Calls found(match) for every word that starts the text, shortest first.
    // The text is in folded form; a word is at most kMaxWordLength long.
    template <typename Found>
    void wordsStarting(std::u32string_view text, Found&& found) const;

    const Syllable& syllable(SyllableId id) const { return syllables_[id]; }
    size_t syllableCount() const { return syllables_.size(); }
    // The id of a known syllable; false when no character reads so.
    bool find(std::u16string_view letters, uint8_t tone, SyllableId& id) const;
    // The id of a syllable written "zhong1" or "zhōng" or "lü4" (tone 5 without
    // a number or mark); false when no character reads so.
    bool parseSyllable(std::u16string_view text, SyllableId& id) const;

    static constexpr size_t kMaxWordLength = 8;

    // The model that reads polyphonic characters no word settles; may be null.
    const PolyphoneModel* contextModel() const { return contextModel_.get(); }
    void setContextModel(std::shared_ptr<const PolyphoneModel> model) { contextModel_ = std::move(model); }

  private:
    struct CharacterEntry {
        uint32_t firstReading = 0;
        uint16_t readingCount = 0;
        uint16_t weight = 0;
    };
    SyllableId intern(std::u16string_view letters, uint8_t tone);
    void parseCharacters(std::u16string_view section);
    void parseFolds(std::u16string_view section);
    void indexWords(std::u16string_view section);
    bool matchWord(uint32_t entry, size_t length, WordMatch& match) const;

    std::vector<Syllable> syllables_;
    std::unordered_map<std::u16string, SyllableId> syllableIds_;
    const CharacterEntry* entryOf(char32_t character) const {
        return character < characters_.size() && characters_[character].readingCount
                   ? &characters_[character] : nullptr;
    }

    // Indexed by code point, up to the last block of Han characters.
    std::vector<CharacterEntry> characters_;
    std::vector<SyllableId> readingPool_;
    std::vector<char32_t> fold_;
    std::shared_ptr<const PolyphoneModel> contextModel_;
    // Words: where each entry starts in words_, sorted by text.
    std::u16string_view words_;
    std::vector<uint32_t> wordStart_;
    // The entries starting with each pair of units, in an open-addressing
    // table keyed by the pair (first << 16 | second); key 0 is a free slot.
    struct PairRange {
        uint32_t key = 0, lo = 0, hi = 0;
    };
    std::vector<PairRange> pairs_;
    unsigned pairShift_ = 0;
    // Fibonacci hashing: the top bits of the product.
    static size_t PairSlot(uint32_t key, unsigned shift) { return (key * 2654435761u) >> shift; }
    // One bit per hashed pair, small enough to stay in cache: most pairs of
    // characters start no word, and the bit says so without the table.
    std::vector<uint64_t> pairBits_;
    static constexpr unsigned kPairBitsShift = 32 - 20;
    const PairRange* pairRangeOf(uint32_t key) const {
        const size_t bit = PairSlot(key, kPairBitsShift);
        if (!(pairBits_[bit >> 6] >> (bit & 63) & 1)) return nullptr;
        const size_t mask = pairs_.size() - 1;
        for (size_t slot = PairSlot(key, pairShift_);; slot = (slot + 1) & mask) {
            if (pairs_[slot].key == key) return &pairs_[slot];
            if (pairs_[slot].key == 0) return nullptr;
        }
    }
};

// The built-in reading model, built on first use.
const ReadingDictionary& BuiltInReadingDictionary();
// The generated data it is built from.
std::u16string_view BuiltInReadingData();

template <typename Found>
void ReadingDictionary::wordsStarting(std::u32string_view text, Found&& found) const {
    if (text.size() < 2 || text[0] >= 0x10000 || text[1] >= 0x10000) return;
    // The first two characters through the hash table of pairs, then the
    // range of entries sharing a growing prefix shrinks by binary search.
    const PairRange* pair = pairRangeOf(static_cast<uint32_t>(text[0] << 16 | text[1]));
    if (!pair) return;
    uint32_t lo = pair->lo, hi = pair->hi;
    {
        WordMatch match;
        if (matchWord(lo, 2, match)) found(match);
    }
    for (size_t length = 3; length <= text.size() && length <= kMaxWordLength && lo < hi; ++length) {
        char16_t unit = text[length - 1] < 0x10000 ? static_cast<char16_t>(text[length - 1]) : 0;
        if (unit == 0) return;
        // Narrow [lo, hi) to entries whose unit at length-1 equals `unit`.
        auto unitAt = [&](uint32_t e) -> char16_t {
            uint32_t start = wordStart_[e];
            uint32_t end = wordStart_[e + 1];
            // Letters and digits after the word sort below every Han unit.
            return start + length - 1 < end ? words_[start + length - 1] : u'\0';
        };
        uint32_t a = lo, b = hi;
        while (a < b) {
            uint32_t mid = a + (b - a) / 2;
            if (unitAt(mid) < unit) a = mid + 1; else b = mid;
        }
        uint32_t c = a, d = hi;
        while (c < d) {
            uint32_t mid = c + (d - c) / 2;
            if (unitAt(mid) <= unit) c = mid + 1; else d = mid;
        }
        lo = a;
        hi = c;
        if (lo < hi) {
            WordMatch match;
            if (matchWord(lo, length, match)) found(match);
        }
    }
}

}  // namespace marvessa
