#include "chinese/WordCoverage.h"

#include "chinese/ReadingDictionary.h"
#include "common/Surrogates.h"

#include <string>
#include <vector>

namespace marvessa {

size_t PairsInWords(std::u16string_view text) {
    const ReadingDictionary& dictionary = BuiltInReadingDictionary();
    // The words are looked up by simplified characters.
    std::u32string folded;
    folded.reserve(text.size());
    for (size_t i = 0; i < text.size();) folded.push_back(dictionary.foldOf(NextCodePoint(text, i)));
    // linked[i]: characters i and i + 1 are inside one word.
    std::vector<bool> linked(folded.size(), false);
    for (size_t i = 0; i + 1 < folded.size(); ++i) {
        const std::u32string_view rest = std::u32string_view(folded).substr(i, ReadingDictionary::kMaxWordLength);
        dictionary.wordsStarting(rest, [&](const WordMatch& match) {
            for (size_t k = i; k + 1 < i + match.length; ++k) linked[k] = true;
        });
    }
    size_t pairs = 0;
    for (const bool link : linked) pairs += link;
    return pairs;
}

}  // namespace marvessa
