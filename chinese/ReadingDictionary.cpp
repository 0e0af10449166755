/*
 * Turns one block of text into the tables that say how Chinese characters and words are read.
 * Three sections parted by form feeds give the characters with their readings, the folds, and the
 * sorted words, whose digits pick among those readings. Syllables are interned once and handled as
 * ids, and each character points to a range of ids in one shared pool. Words stay as text, indexed
 * by their first two units.
 */
#include "chinese/ReadingDictionary.h"

#include "chinese/PolyphoneModel.h"

#include "common/Errors.h"
#include "common/Surrogates.h"

namespace marvessa {
namespace {

constexpr char32_t kLastIndexed = 0x323AF;  // the end of CJK Extension H

[[noreturn]] void Malformed(std::u16string_view what) {
    throw OperationError(u"The reading data is malformed: " + std::u16string(what));
}

// A vowel with a tone mark: the plain vowel (v for ü) and the tone.
struct MarkedVowel {
    char16_t marked;
    char16_t plain;
    uint8_t tone;
};
constexpr MarkedVowel kMarkedVowels[] = {
    {u'ā', u'a', 1}, {u'á', u'a', 2}, {u'ǎ', u'a', 3}, {u'à', u'a', 4},
    {u'ē', u'e', 1}, {u'é', u'e', 2}, {u'ě', u'e', 3}, {u'è', u'e', 4},
    {u'ī', u'i', 1}, {u'í', u'i', 2}, {u'ǐ', u'i', 3}, {u'ì', u'i', 4},
    {u'ō', u'o', 1}, {u'ó', u'o', 2}, {u'ǒ', u'o', 3}, {u'ò', u'o', 4},
    {u'ū', u'u', 1}, {u'ú', u'u', 2}, {u'ǔ', u'u', 3}, {u'ù', u'u', 4},
    {u'ǖ', u'v', 1}, {u'ǘ', u'v', 2}, {u'ǚ', u'v', 3}, {u'ǜ', u'v', 4},
    {u'ń', u'n', 2}, {u'ň', u'n', 3}, {u'ǹ', u'n', 4}, {u'ḿ', u'm', 2},
};

}  // namespace

ReadingDictionary::ReadingDictionary(std::u16string_view data) {
    size_t first = data.find(u'\f');
    size_t second = first == std::u16string_view::npos ? first : data.find(u'\f', first + 1);
    if (second == std::u16string_view::npos) Malformed(u"it needs three sections");
    // characters_ is indexed directly by code point. fold_ covers the basic plane and starts as
    // the identity, so a character without a fold maps to itself.
    characters_.resize(kLastIndexed + 1);
    fold_.resize(0x10000);
    for (char32_t c = 0; c < fold_.size(); ++c) fold_[c] = c;
    parseCharacters(data.substr(0, first));
    parseFolds(data.substr(first + 1, second - first - 1));
    indexWords(data.substr(second + 1));
}

// The key is the letters plus the tone digit, as in zhong1, and the id is the position in
// syllables_, so a syllable met again gets the same id.
SyllableId ReadingDictionary::intern(std::u16string_view letters, uint8_t tone) {
    std::u16string key(letters);
    key += static_cast<char16_t>(u'0' + tone);
    auto [it, added] = syllableIds_.try_emplace(key, static_cast<SyllableId>(syllables_.size()));
    if (added) {
        if (syllables_.size() >= 0xFFFF) throw OperationError(u"Too many distinct syllables");
        syllables_.push_back({std::u16string(letters), tone});
    }
    return it->second;
}

bool ReadingDictionary::find(std::u16string_view letters, uint8_t tone, SyllableId& id) const {
    std::u16string key(letters);
    key += static_cast<char16_t>(u'0' + tone);
    auto it = syllableIds_.find(key);
    if (it == syllableIds_.end()) return false;
    id = it->second;
    return true;
}

// Brings spellings to the form of the stored keys: lu:4 and lǜ both become lv with tone 4, and
// text without a tone is looked up with tone 5. Also false for a well-formed syllable that was
// never interned.
bool ReadingDictionary::parseSyllable(std::u16string_view text, SyllableId& id) const {
    std::u16string letters;
    uint8_t tone = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
        if (c >= u'a' && c <= u'z') {
            if (c == u'u' && i + 1 < text.size() && text[i + 1] == u':') {
                letters += u'v';
                ++i;
            } else {
                letters += c;
            }
            continue;
        }
        if (c == u'ü' || c == u'Ü') {
            letters += u'v';
            continue;
        }
        if (c == u'ê') {
            letters += u'ê';
            continue;
        }
        // A digit counts only as the last unit and without an earlier mark. In zhōng1 it runs on
        // to the search below, which refuses it, as it does a second mark.
        if (c >= u'1' && c <= u'5' && i + 1 == text.size() && !tone) {
            tone = static_cast<uint8_t>(c - u'0');
            continue;
        }
        bool found = false;
        for (const MarkedVowel& v : kMarkedVowels) {
            if (v.marked == c && !tone) {
                letters += v.plain;
                tone = v.tone;
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    if (letters.empty() || letters.size() > 6) return false;
    return find(letters, tone ? tone : 5, id);
}

void ReadingDictionary::parseCharacters(std::u16string_view section) {
    size_t pos = 0;
    while (pos < section.size()) {
        size_t end = section.find(u'\n', pos);
        if (end == std::u16string_view::npos) Malformed(u"a character line has no end");
        char32_t c = NextCodePoint(section, pos);
        if (c > kLastIndexed || pos >= end) Malformed(u"a character line is short");
        char16_t weight = section[pos++];
        CharacterEntry& entry = characters_[c];
        entry.firstReading = static_cast<uint32_t>(readingPool_.size());
        // A to Z give 0 to 25 and the small letters go on from 26, so c is 28.
        entry.weight = static_cast<uint16_t>(weight >= u'a' ? weight - u'a' + 26 : weight - u'A');
        while (pos < end) {
            size_t space = section.find(u' ', pos);
            if (space > end) space = end;
            std::u16string_view text = section.substr(pos, space - pos);
            if (text.size() < 2) Malformed(u"a reading is empty");
            uint8_t tone = static_cast<uint8_t>(text.back() - u'0');
            if (tone < 1 || tone > 5) Malformed(u"a reading has no tone");
            readingPool_.push_back(intern(text.substr(0, text.size() - 1), tone));
            pos = space + 1;
        }
        entry.readingCount = static_cast<uint16_t>(readingPool_.size() - entry.firstReading);
        pos = end + 1;
    }
}

void ReadingDictionary::parseFolds(std::u16string_view section) {
    for (size_t i = 0; i + 1 < section.size(); i += 2) {
        if (section[i] == u'\n') {
            // With the loop's step of 2 this moves on by one unit, past the line feed alone.
            --i;
            continue;
        }
        fold_[section[i]] = section[i + 1];
    }
}

void ReadingDictionary::indexWords(std::u16string_view section) {
    words_ = section;
    char16_t previous = 0;
    for (size_t pos = 0; pos < section.size();) {
        size_t end = section.find(u'\n', pos);
        if (end == std::u16string_view::npos) Malformed(u"a word line has no end");
        char16_t first = section[pos];
        if (first < previous) Malformed(u"the words are not sorted");
        if (end - pos < 5) Malformed(u"a word line is short");
        previous = first;
        wordStart_.push_back(static_cast<uint32_t>(pos));
        pos = end + 1;
    }
    // An end mark: matchWord finds the end of an entry from the start of the next, and the last
    // entry needs one too.
    wordStart_.push_back(static_cast<uint32_t>(section.size()));
    // The sorted entries group by their first two units.
    const size_t entries = wordStart_.size() - 1;
    // 3000 entries give 13 bits, so 8192 slots and a shift of 19.
    unsigned bits = 11;
    while ((size_t{1} << (bits - 1)) < entries) ++bits;  // at most half full: entries outnumber pairs
    pairs_.assign(size_t{1} << bits, PairRange{});
    pairShift_ = 32 - bits;
    pairBits_.assign((size_t{1} << (32 - kPairBitsShift)) / 64, 0);
    const size_t mask = pairs_.size() - 1;
    // Each run of neighbours with the same first two units becomes one range, its end exclusive,
    // so entries sharing a pair must stand together. Key 0 marks a free slot.
    for (size_t e = 0; e < entries;) {
        const uint32_t key = static_cast<uint32_t>(words_[wordStart_[e]]) << 16 | words_[wordStart_[e] + 1];
        size_t end = e + 1;
        while (end < entries && (static_cast<uint32_t>(words_[wordStart_[end]]) << 16 |
                                 words_[wordStart_[end] + 1]) == key)
            ++end;
        size_t slot = PairSlot(key, pairShift_);
        while (pairs_[slot].key != 0) slot = (slot + 1) & mask;
        pairs_[slot] = {key, static_cast<uint32_t>(e), static_cast<uint32_t>(end)};
        // Pairs may share a bit, so a set bit says only that some entry may start with the pair,
        // while a clear one rules it out.
        const size_t bit = PairSlot(key, kPairBitsShift);
        pairBits_[bit >> 6] |= uint64_t{1} << (bit & 63);
        e = end;
    }
}

// Checks the layout, not the characters. Two characters of two units each also make 4 + 2 + 1 = 7
// units, like a three-character word, but the unit at place 3 then still belongs to the word and
// the entry is refused.
bool ReadingDictionary::matchWord(uint32_t entry, size_t length, WordMatch& match) const {
    size_t start = wordStart_[entry];
    size_t end = wordStart_[entry + 1] - 1;  // the line feed
    // "词语" + one digit a character + the weight letter.
    if (end - start != 2 * length + 1 || words_[start + length] >= 0x80) return false;
    match.length = static_cast<uint32_t>(length);
    char16_t weight = words_[end - 1];
    match.weight = static_cast<uint32_t>(weight >= u'a' ? weight - u'a' + 26 : weight - u'A');
    match.readingDigits = words_.substr(start + length, length);
    return true;
}

// The digit is a place in the character's own list of readings, 0 to 9 and then a for 10, so
// reordering that list in the data changes how words are read.
SyllableId ReadingDictionary::wordReading(char32_t folded, char16_t digit) const {
    const CharacterEntry* entry = entryOf(folded);
    uint32_t index = digit <= u'9' ? digit - u'0' : digit - u'a' + 10;
    if (!entry || index >= entry->readingCount) Malformed(u"a word reads a character it lacks");
    return readingPool_[entry->firstReading + index];
}

std::span<const SyllableId> ReadingDictionary::readingsOf(char32_t character) const {
    const CharacterEntry* entry = entryOf(character);
    if (!entry) return {};
    return {readingPool_.data() + entry->firstReading, entry->readingCount};
}

// 0 is also what the letter A gives, so it does not prove that the character is missing.
uint32_t ReadingDictionary::weightOf(char32_t character) const {
    const CharacterEntry* entry = entryOf(character);
    return entry ? entry->weight : 0;
}

// Built once, on the first call. The model comes second because its readings are looked up among
// the finished dictionary's syllables; it keeps their ids and no reference to the dictionary, so
// returning the local object leaves it valid.
const ReadingDictionary& BuiltInReadingDictionary() {
    static const ReadingDictionary dictionary = [] {
        ReadingDictionary built(BuiltInReadingData());
        built.setContextModel(BuiltInPolyphoneModel(built));
        return built;
    }();
    return dictionary;
}

}  // namespace marvessa
