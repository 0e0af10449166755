// The hashed index answers every lookup as OpenCC's own dictionary does, for
// every dictionary Debian ships: each key followed by more text, and every
// position of the corpus sample.
#include "chinese/HashedPhraseDictionary.h"

#include <gtest/gtest.h>
#include <opencc/DictEntry.hpp>
#include <opencc/Lexicon.hpp>
#include <opencc/MarisaDict.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace marvessa {
namespace {

// Turns a match into a plain pointer, null for no match, so the comparisons below are by address:
// the hashed index must return the original dictionary's own entry, not an equal copy.
const opencc::DictEntry* Entry(const opencc::Optional<const opencc::DictEntry*>& match) {
    return match.IsNull() ? nullptr : match.Get();
}

TEST(HashedPhraseDictionary, AnswersAsOpenCcsDictionaries) {
    std::ifstream file(std::string(MARVESSA_TEST_DATA_DIR) + "/opencc/sample.txt",
                       std::ios::binary);
    std::ostringstream sample;
    sample << file.rdbuf();
    const std::string text = sample.str();
    // An unreadable sample would leave the text empty, and the position loop would pass without
    // comparing anything.
    ASSERT_FALSE(text.empty());
    size_t dictionaries = 0;
    for (const auto& path : std::filesystem::directory_iterator("/usr/share/opencc")) {
        if (path.path().extension() != ".ocd2") continue;
        ++dictionaries;
        std::FILE* fp = std::fopen(path.path().c_str(), "rb");
        ASSERT_TRUE(fp);
        const opencc::DictPtr original = opencc::MarisaDict::NewFromFile(fp);
        std::fclose(fp);
        const HashedPhraseDictionary hashed(original);
        EXPECT_EQ(hashed.KeyMaxLength(), original->KeyMaxLength());
        for (const auto& entry : *original->GetLexicon()) {
            // The six added bytes make the key a proper prefix, so the lookup must find where it
            // ends. A longer key may reach into them, hence the comparison with the original's
            // answer.
            const std::string word = entry->Key() + "的了";
            ASSERT_EQ(Entry(hashed.MatchPrefix(word.c_str(), word.size())),
                      Entry(original->MatchPrefix(word.c_str(), word.size())))
                << path.path() << " " << entry->Key();
            ASSERT_EQ(Entry(hashed.Match(entry->Key().c_str(), entry->KeyLength())), entry.get());
            // Cut short by the length limit, the key's own prefixes answer.
            const size_t shorter = entry->KeyLength() - 1;
            // A key of one three-byte character gives a limit of 2, inside the character, though
            // the buffer goes on.
            ASSERT_EQ(Entry(hashed.MatchPrefix(word.c_str(), shorter)),
                      Entry(original->MatchPrefix(word.c_str(), shorter)));
        }
        for (size_t at = 0; at < text.size(); ++at) {
            // UTF-8 continuation bytes have the form 10xxxxxx, so lookups start only at
            // characters: of E4 B8 AD, just E4 is tried.
            if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
            const char* word = text.c_str() + at;
            ASSERT_EQ(Entry(hashed.MatchPrefix(word, text.size() - at)),
                      Entry(original->MatchPrefix(word, text.size() - at)))
                << path.path() << " at " << at;
            ASSERT_EQ(hashed.MatchAllPrefixes(word, text.size() - at),
                      original->MatchAllPrefixes(word, text.size() - at));
        }
    }
    // Without this count, a directory holding no .ocd2 file would pass.
    EXPECT_GE(dictionaries, 15u);
}

}  // namespace
}  // namespace marvessa
