#pragma once

#include "chinese/PinyinSegmenter.h"
#include "chinese/PinyinStyle.h"
#include "common/TextTransform.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marvessa {

struct PinyinOptions {
    PinyinStyle style;
    // Between the readings of neighbouring characters.
    std::u16string separator = u" ";
    // 中(zhōng)文(wén): each character followed by its reading.
    bool annotate = false;
    // Every reading of each character, the chosen one first, joined by ",".
    bool heteronyms = false;
    // 一 and 不 change their tone before another syllable (一定 yídìng).
    bool toneChange = false;
    // Each run of Chinese characters is a name and starts with a surname.
    bool surname = false;
    // Words that override the built-in dictionary; may be null.
    std::shared_ptr<const PinyinUserDictionary> user;
};

// One character of a converted text with what was chosen for it.
struct ReadCharacter {
    size_t offset = 0;  // in UTF-16 units
    size_t length = 0;  // 1, or 2 for a surrogate pair
    SyllableId reading = 0;
    bool closeCall = false;
};

// Where the reading of one character went in the output.
struct ReadingSpan {
    size_t outputBegin = 0, outputEnd = 0;  // in UTF-16 units of the output
    size_t textOffset = 0;                  // of the character in the text
    char32_t character = 0;
    SyllableId reading = 0;
    bool closeCall = false;
    // The readings to offer for it: the chosen one, then those the context
    // model ranked by its confidence, then the dictionary's others.
    std::vector<SyllableId> offered;
};

// Pinyin of a text in context, one sentence at a time.
class PinyinConverter {
  public:
    // The dictionary must outlive the converter.
    PinyinConverter(const ReadingDictionary& dictionary, PinyinOptions options);

    // Appends the pinyin of a sentence (or any piece that splits at a
    // sentence boundary); characters without a reading pass through.
    void convert(std::u16string_view text, std::u16string& out);
    // Also records where each reading goes in `out`: a window marks the
    // close calls. Offsets are those of `out` and of `text` as given.
    void convert(std::u16string_view text, std::u16string& out, std::vector<ReadingSpan>& spans);
    // The readings chosen for the characters of a text, in order.
    std::vector<ReadCharacter> read(std::u16string_view text);
    // A reading written in the converter's style.
    std::u16string_view written(SyllableId id);

    const ReadingDictionary& dictionary() const { return dictionary_; }

  private:
    // The end of the run of characters with readings that starts at `begin`.
    size_t runEnd(std::u16string_view text, size_t begin) const;
    void readRun(std::u16string_view text, size_t begin, size_t end);
    void changeTones();
    void writeReadings(size_t index, std::u16string& out);
    // Every reading of run_[index], the chosen one first, then as the model
    // ranked them, then in the dictionary's order.
    void offer(size_t index, std::vector<SyllableId>& out) const;

    const ReadingDictionary& dictionary_;
    PinyinOptions options_;
    PinyinSegmenter segmenter_;
    std::vector<std::u16string> written_;
    std::vector<bool> writtenReady_;
    std::u32string run_;
    std::vector<CharacterReading> readings_;
    std::vector<RankedReadings> ranked_;
    std::vector<SyllableId> offered_;
    std::vector<ReadingSpan>* spans_ = nullptr;
    // What the output so far ends with, for the separators between readings
    // and their neighbours.
    enum class Last { Other, Reading, Word } last_ = Last::Other;
};

// PinyinConverter a piece at a time: text is held back until a sentence ends
// (。！？；… or a line feed), or until a safe cut in a long stretch, so memory
// stays bounded whatever the input.
class PinyinTransform final : public TextTransform {
  public:
    PinyinTransform(const ReadingDictionary& dictionary, PinyinOptions options)
        : converter_(dictionary, std::move(options)) {}

    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string& out) override;

    // The most units held back before a cut is forced.
    static constexpr size_t kMaxHeld = 4096;

  private:
    PinyinConverter converter_;
    std::u16string held_;
};

// The whole text at once with the built-in dictionary.
std::u16string PinyinOfText(std::u16string_view text, const PinyinOptions& options = {});

}  // namespace marvessa
