#pragma once

#include <opencc/Dict.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace marvessa {

// One of OpenCC's dictionaries with its keys in a hash table, for OpenCC's
// own segmentation and conversion to look up. It answers exactly as the
// dictionary it indexes (the same entries, the longest prefix first), only
// faster than the succinct trie Debian's .ocd2 files load into: a text
// position whose character starts no key costs one probe.
class HashedPhraseDictionary final : public opencc::Dict {
  public:
    explicit HashedPhraseDictionary(opencc::DictPtr dictionary);

    size_t KeyMaxLength() const override { return maxLength_; }
    opencc::Optional<const opencc::DictEntry*> Match(const char* word, size_t len) const override;
    opencc::Optional<const opencc::DictEntry*> MatchPrefix(const char* word,
                                                           size_t len) const override;
    std::vector<const opencc::DictEntry*> MatchAllPrefixes(const char* word,
                                                           size_t len) const override;
    opencc::LexiconPtr GetLexicon() const override { return lexicon_; }

  private:
    // One key: open addressing, the hash kept to skip most comparisons.
    struct Slot {
        uint64_t hash = 0;
        const opencc::DictEntry* entry = nullptr;
        uint32_t offset = 0;  // into keys_
        uint32_t length = 0;
    };

    // The key lengths (bytes) of the keys that start with the first
    // character of `word`, longest first; null when no key does.
    const std::vector<uint16_t>* lengthsAfter(const char* word, size_t available) const;
    const opencc::DictEntry* find(std::string_view key) const;
    void insert(std::string_view key, const opencc::DictEntry* entry);

    opencc::DictPtr dictionary_;  // keeps the entries alive
    opencc::LexiconPtr lexicon_;
    std::string keys_;  // every key, end to end
    std::vector<Slot> slots_;
    size_t mask_ = 0;
    // By first character: an index into lengthLists_ plus one (0: no key);
    // directly for the Basic Multilingual Plane, hashed above it.
    std::vector<uint32_t> lengthsOfBmp_;
    std::unordered_map<char32_t, uint32_t> lengthsOfOthers_;
    std::vector<std::vector<uint16_t>> lengthLists_;
    size_t maxLength_ = 0;
};

}  // namespace marvessa
