#pragma once

#include "chinese/PolyphoneModel.h"
#include "chinese/ReadingDictionary.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marvessa {

// Words with the readings their user gives them ("张三丰 zhang1 san1 feng1"),
// which win over the built-in dictionary wherever they match.
class PinyinUserDictionary {
  public:
    // Lines "词语 reading reading ...", one reading per character, in tone
    // numbers ("zhong1"), tone marks ("zhōng") or without a tone (neutral).
    // Empty lines and lines starting with # are skipped. Throws
    // OperationError naming the line of the first malformed entry.
    static std::shared_ptr<const PinyinUserDictionary> Parse(std::u16string_view text,
                                                       const ReadingDictionary& syllables);

    // The readings of a word, or nullptr.
    const std::vector<SyllableId>* find(std::u32string_view word) const;
    size_t longest() const { return longest_; }
    bool empty() const { return words_.empty(); }

  private:
    std::map<std::u32string, std::vector<SyllableId>, std::less<>> words_;
    size_t longest_ = 0;
};

// The reading a character got, and how it was chosen.
struct CharacterReading {
    SyllableId reading = 0;
    // No word or rule decided it, the character has other readings and the
    // context model (if any) is not sure.
    bool closeCall = false;
};

// Reads a run of Chinese characters in context: the most probable split into
// dictionary words (a dynamic program over the word weights of the whole run),
// each word's readings, the common reading of characters left alone, and a few
// grammar rules for the particles a dictionary cannot place (地, 得).
class PinyinSegmenter {
  public:
    // The dictionary (and user dictionary, if any) must outlive the segmenter.
    PinyinSegmenter(const ReadingDictionary& dictionary, const PinyinUserDictionary* user)
        : dictionary_(dictionary), user_(user) {}

    // The readings of a run; every character must have a reading. With
    // `asName`, the run starts with a surname read as surnames are. With
    // `ranking`, it gets one entry per character of the run: the readings the
    // context model ranked, none where it did not read the character.
    void read(std::u32string_view run, bool asName, std::vector<CharacterReading>& out,
              std::vector<RankedReadings>* ranking = nullptr);

  private:
    struct Step {
        int32_t cost = 0;
        uint32_t length = 0;  // of the last token of the best path to here
        int32_t source = 0;   // 0: a character alone, 1: dictionary word, 2: user word
        std::u16string_view digits;
    };
    // Gives the character at `at` the reading, where the dictionary has it.
    void setReading(std::vector<CharacterReading>& out, size_t at, std::u16string_view letters,
                    uint8_t tone) const;
    void applyRules(std::u32string_view run, std::vector<CharacterReading>& out) const;
    // Verbs read by what follows them and measure words after numerals.
    void applyNeighbourRules(std::u32string_view run, std::vector<CharacterReading>& out) const;
    // The polyphones no word or rule settled, read by the context model.
    void readInContext(std::vector<CharacterReading>& out, RankedReadings* ranking) const;
    size_t readSurname(std::u32string_view run, std::vector<CharacterReading>& out) const;

    const ReadingDictionary& dictionary_;
    const PinyinUserDictionary* user_;
    std::u32string folded_;
    std::vector<Step> steps_;
    std::vector<uint32_t> tokenLength_;
    // Scratch for applyNeighbourRules: the token of each character.
    mutable std::vector<uint32_t> tokenStart_, tokenEnd_;
};

}  // namespace marvessa
