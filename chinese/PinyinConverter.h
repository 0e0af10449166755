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
    const PinyinOptions& options() const { return options_; }

  private:
    // Reads the run of characters with readings that starts at `begin` (its
    // first character has one); returns where it ends.
    size_t readRun(std::u16string_view text, size_t begin);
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
// stays bounded whatever the input. A large piece is read on several threads,
// whole sentences each, and written in order.
class PinyinTransform final : public TextTransform {
  public:
    // `threads`: 0 for as many as the machine has, up to 4.
    PinyinTransform(const ReadingDictionary& dictionary, PinyinOptions options, unsigned threads = 0);

    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string& out) override;

    // The most units held back before a cut is forced.
    static constexpr size_t kMaxHeld = 4096;
    // Below this many units of whole sentences one thread reads them all:
    // starting a thread costs more than it saves.
    static constexpr size_t kParallelFrom = 16 << 10;

  private:
    // Converts the sentences of `text` up to where the next would need more
    // text; returns how many units they took.
    static size_t ConvertSentences(PinyinConverter& converter, std::u16string_view text, std::u16string& out);
    // Converts text that ends with a sentence end, on several threads.
    void convertInParallel(std::u16string_view text, std::u16string& out);

    const ReadingDictionary& dictionary_;
    unsigned threads_;
    PinyinConverter converter_;
    // One for each thread besides the calling one, made when first needed.
    std::vector<std::unique_ptr<PinyinConverter>> helpers_;
    std::vector<std::u16string> results_;
    std::u16string held_;
};

// The whole text at once with the built-in dictionary.
std::u16string PinyinOfText(std::u16string_view text, const PinyinOptions& options = {});

}  // namespace marvessa
