// Polyphonic characters in context (tests/chinese/data/pinyin_hard_cases.txt):
// every scored character must get the reading the dictionary gives it.
#include "chinese/PinyinConverter.h"
#include "common/Utf8.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace marvessa {
namespace {

struct ScoredSentence {
    std::u16string text;
    // Offset of a scored character in text, and its expected reading.
    std::vector<std::pair<size_t, std::u16string>> expected;
    size_t lineNumber = 0;
};

// Reads one sentence per line, with the expected reading in parentheses after a scored character.
// 银行(hang2) gives the text 银行 and the pair 1, hang2: the text holds two units at the parenthesis,
// so the character's offset is 1. An unreadable file gives no cases, which the caller's minimum
// count catches.
std::vector<ScoredSentence> LoadCases() {
    std::ifstream file(MARVESSA_PINYIN_HARD_CASES);
    std::stringstream content;
    content << file.rdbuf();
    std::u16string text = DecodeUtf8(content.str(), Utf8Policy::Strict);
    std::vector<ScoredSentence> cases;
    size_t lineNumber = 0;
    for (size_t pos = 0; pos < text.size();) {
        // A last line without a newline ends at the text's size.
        size_t end = std::min(text.find(u'\n', pos), text.size());
        std::u16string_view line = std::u16string_view(text).substr(pos, end - pos);
        pos = end + 1;
        // Skipped lines are counted too, so failures name the line as the data file has it.
        ++lineNumber;
        if (line.empty() || line[0] == u'#') continue;
        ScoredSentence sentence;
        sentence.lineNumber = lineNumber;
        for (size_t i = 0; i < line.size(); ++i) {
            // After a Latin letter or a space, a parenthesis is ordinary text.
            if (line[i] == u'(' && i > 0 && line[i - 1] >= 0x3400) {
                size_t close = line.find(u')', i);
                sentence.expected.push_back(
                    {sentence.text.size() - 1, std::u16string(line.substr(i + 1, close - i - 1))});
                i = close;
            } else {
                sentence.text += line[i];
            }
        }
        cases.push_back(std::move(sentence));
    }
    return cases;
}

TEST(PinyinHardCases, EveryScoredCharacterReadsAsTheDictionaryGivesIt) {
    const auto cases = LoadCases();
    ASSERT_GE(cases.size(), 150u);
    PinyinOptions options;
    // These styles write 绿 as lv4, so the data file must spell its readings that way.
    options.style.tone = ToneStyle::Numbers;
    options.style.umlaut = UmlautStyle::V;
    PinyinConverter converter(BuiltInReadingDictionary(), options);
    size_t scored = 0, right = 0;
    for (const auto& sentence : cases) {
        auto read = converter.read(sentence.text);
        for (const auto& [offset, expected] : sentence.expected) {
            ++scored;
            // Stays empty when no reading has this offset, which then fails against the expected
            // one.
            std::u16string got;
            for (const auto& c : read)
                if (c.offset == offset) got = converter.written(c.reading);
            if (got == expected) {
                ++right;
            } else {
                // Does not stop the test, so one run reports every wrong character.
                ADD_FAILURE() << "line " << sentence.lineNumber << ": " << EncodeUtf8(sentence.text)
                              << " character " << offset << " ("
                              << EncodeUtf8(sentence.text.substr(offset, 1)) << ") reads "
                              << EncodeUtf8(got) << ", not " << EncodeUtf8(expected);
            }
        }
    }
    // Catches a data file whose sentences load but whose annotations are not recognised.
    EXPECT_GE(scored, 200u);
    std::cout << "hard cases: " << right << " of " << scored << " scored characters right\n";
}

}  // namespace
}  // namespace marvessa
