#include "chinese/HashedPhraseDictionary.h"

#include "common/Utf8.h"
#include "encodings/Utf8Sequences.h"

#include <opencc/DictEntry.hpp>
#include <opencc/Lexicon.hpp>

#include <algorithm>
#include <cstring>

namespace marvessa {
namespace {

// The caller makes sure that `length` bytes are there. E4 B8 AD gives 4 << 12 | 0x38 << 6 | 0x2D =
// U+4E2D.
char32_t DecodeFirst(const char* word, size_t length) {
    const auto b = [word](size_t i) { return static_cast<unsigned char>(word[i]); };
    switch (length) {
        case 1:
            return b(0);
        case 2:
            return (b(0) & 0x1Fu) << 6 | (b(1) & 0x3Fu);
        case 3:
            return (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
        default:
            return (b(0) & 0x07u) << 18 | (b(1) & 0x3Fu) << 12 | (b(2) & 0x3Fu) << 6 |
                   (b(3) & 0x3Fu);
    }
}

// The shifts bring high bits down again after the multiplication has carried changes upward; the
// slot number is taken from the low bits, so these must depend on the whole word.
uint64_t Mix(uint64_t h) {
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9u;
    h ^= h >> 29;
    return h;
}

// A fast hash of a short byte string, eight bytes at a time.
uint64_t HashBytes(std::string_view bytes) {
    uint64_t h = 0x9E3779B97F4A7C15u ^ bytes.size();
    const char* p = bytes.data();
    size_t n = bytes.size();
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        h = Mix(h ^ word);
    }
    uint64_t tail = 0;
    // The one to seven bytes left over, or none, land in a zeroed word. The length mixed into the
    // hash tells apart tails that differ just in trailing zero bytes.
    std::memcpy(&tail, p, n);
    return Mix(h ^ tail ^ (uint64_t{n} << 56));
}

}  // namespace

HashedPhraseDictionary::HashedPhraseDictionary(opencc::DictPtr dictionary)
    : dictionary_(std::move(dictionary)),
      lexicon_(dictionary_->GetLexicon()),
      maxLength_(dictionary_->KeyMaxLength()) {
    size_t total = 0;
    for (const auto& entry : *lexicon_) total += entry->KeyLength();
    keys_.reserve(total);
    size_t capacity = 16;
    while (capacity < 2 * lexicon_->Length()) capacity *= 2;
    slots_.resize(capacity);
    mask_ = capacity - 1;
    lengthsOfBmp_.assign(0x10000, 0);
    for (const auto& entry : *lexicon_) {
        const std::string key = entry->Key();
        if (key.empty()) continue;
        const size_t offset = keys_.size();
        keys_ += key;
        insert(std::string_view(keys_).substr(offset, key.size()), entry.get());
        const size_t first = Utf8SequenceLength(static_cast<unsigned char>(key[0]));
        if (first > key.size()) continue;
        const char32_t character = DecodeFirst(key.data(), first);
        uint32_t& index =
            character < 0x10000 ? lengthsOfBmp_[character] : lengthsOfOthers_[character];
        if (index == 0) {
            lengthLists_.emplace_back();
            index = static_cast<uint32_t>(lengthLists_.size());
        }
        lengthLists_[index - 1].push_back(static_cast<uint16_t>(key.size()));
    }
    for (std::vector<uint16_t>& lengths : lengthLists_) {
        std::sort(lengths.begin(), lengths.end(), std::greater<>());
        lengths.erase(std::unique(lengths.begin(), lengths.end()), lengths.end());
    }
}

// `key` must be a view into keys_: the slot stores its offset, worked out by subtracting pointers.
// An offset also stays right if the buffer moves.
void HashedPhraseDictionary::insert(std::string_view key, const opencc::DictEntry* entry) {
    const uint64_t hash = HashBytes(key);
    size_t i = hash & mask_;
    while (slots_[i].entry) {
        // A key twice: the first entry stands, as a trie lookup would find it.
        if (slots_[i].hash == hash && keys_.compare(slots_[i].offset, slots_[i].length, key) == 0)
            return;
        i = (i + 1) & mask_;
    }
    slots_[i] = {hash, entry, static_cast<uint32_t>(key.data() - keys_.data()),
                 static_cast<uint32_t>(key.size())};
}

const opencc::DictEntry* HashedPhraseDictionary::find(std::string_view key) const {
    const uint64_t hash = HashBytes(key);
    // Keys are not removed after being inserted, so the first empty slot proves that the key is
    // absent.
    for (size_t i = hash & mask_; slots_[i].entry; i = (i + 1) & mask_) {
        const Slot& slot = slots_[i];
        if (slot.hash == hash && slot.length == key.size() &&
            std::memcmp(keys_.data() + slot.offset, key.data(), key.size()) == 0)
            return slot.entry;
    }
    return nullptr;
}

const std::vector<uint16_t>* HashedPhraseDictionary::lengthsAfter(const char* word,
                                                                  size_t available) const {
    if (available == 0) return nullptr;
    const size_t first = Utf8SequenceLength(static_cast<unsigned char>(word[0]));
    if (first > available) return nullptr;
    const char32_t character = DecodeFirst(word, first);
    uint32_t index = 0;
    if (character < 0x10000) {
        index = lengthsOfBmp_[character];
    } else if (const auto found = lengthsOfOthers_.find(character);
               found != lengthsOfOthers_.end()) {
        index = found->second;
    }
    return index == 0 ? nullptr : &lengthLists_[index - 1];
}

opencc::Optional<const opencc::DictEntry*> HashedPhraseDictionary::Match(const char* word,
                                                                         size_t len) const {
    if (const opencc::DictEntry* entry = find(std::string_view(word, len)))
        return opencc::Optional<const opencc::DictEntry*>(entry);
    return opencc::Optional<const opencc::DictEntry*>::Null();
}

opencc::Optional<const opencc::DictEntry*> HashedPhraseDictionary::MatchPrefix(const char* word,
                                                                               size_t len) const {
    // OpenCC passes C strings: no key holds a NUL, so none reaches past one.
    const size_t available = strnlen(word, std::min(len, maxLength_));
    if (const std::vector<uint16_t>* lengths = lengthsAfter(word, available)) {
        for (const uint16_t length : *lengths) {
            // Skips instead of stopping: the list runs downward, so a shorter length further on
            // may still fit.
            if (length > available) continue;
            if (const opencc::DictEntry* entry = find(std::string_view(word, length)))
                return opencc::Optional<const opencc::DictEntry*>(entry);
        }
    }
    return opencc::Optional<const opencc::DictEntry*>::Null();
}

std::vector<const opencc::DictEntry*> HashedPhraseDictionary::MatchAllPrefixes(const char* word,
                                                                               size_t len) const {
    std::vector<const opencc::DictEntry*> matches;
    const size_t available = strnlen(word, std::min(len, maxLength_));
    if (const std::vector<uint16_t>* lengths = lengthsAfter(word, available)) {
        for (const uint16_t length : *lengths) {
            if (length > available) continue;
            if (const opencc::DictEntry* entry = find(std::string_view(word, length)))
                matches.push_back(entry);
        }
    }
    return matches;  // longest first, as OpenCC's dictionaries answer
}

}  // namespace marvessa
