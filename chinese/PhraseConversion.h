#pragma once

#include "chinese/UserDictionary.h"
#include "common/TextTransform.h"

#include <memory>
#include <string>
#include <string_view>

namespace marvessa {

class PhraseConfiguration;

// How much of a line is held at most before it is cut, and how many threads
// convert. (Tests pass smaller limits.)
struct PhraseConversionLimits {
    size_t longLine = 1 << 20;
    size_t longestHeld = 16 << 20;
    unsigned threads = 0;  // 0: as many as the machine has, up to 4
};

// Conversion by phrase and region through an OpenCC configuration, with the
// same output as `opencc -c NAME.json` reading the text on standard input.
//
// That program converts line by line; so does this: no dictionary key holds a
// line break, so no phrase spans one. A line longer than longLine (1 MiB) is cut
// after the last character within it that stands in no key of the
// configuration's dictionaries nor of the user dictionary (punctuation and
// spaces, in real text): no phrase can span such a character, so both sides
// convert as the whole line would, and memory stays bounded. Only a line with
// no such character in longestHeld bytes (16 MiB) is cut where it stands;
// its output may then differ from opencc's at that one point.
//
// User dictionary terms are matched in the source text before OpenCC sees it,
// the longest first, and their replacements are final: a term is written in
// the script the user types, and what the team chose is what comes out, not
// OpenCC's idea of it. The text between terms goes through OpenCC.
//
// Large pieces are converted on several threads, line ranges in order.
class PhraseConversionTransform final : public TextTransform {
  public:
    explicit PhraseConversionTransform(const PhraseConfiguration& configuration,
                                       std::shared_ptr<const UserDictionary> user = nullptr,
                                       PhraseConversionLimits limits = {});

    TextInput input() const override { return TextInput::Utf8Bytes; }
    void feedUtf8(std::string_view bytes, std::u16string& out) override;
    void finish(std::u16string& out) override;

    // The UTF-8 form: converts whole lines of `bytes` (with what is held
    // from before) into `out`, holding back the rest.
    void feedBytes(std::string_view bytes, std::string& out);
    void finishBytes(std::string& out);

  private:
    // Converts text of whole lines, possibly on several threads.
    void convert(std::string_view text, std::string& out) const;
    void convertRange(std::string_view text, std::string& out) const;
    void convertLine(std::string_view line, std::string& out) const;
    // Where a held line longer than the limit may be cut; 0 for nowhere.
    size_t safeCut(std::string_view text);
    void emit(const std::string& utf8, std::u16string& out);

    const PhraseConfiguration& configuration_;
    std::shared_ptr<const UserDictionary> user_;
    PhraseConversionLimits limits_;
    std::string held_;    // the line not ended yet
    size_t scanned_ = 0;  // the start of held_ has no place to cut up to here
    std::string converted_;
};

// The whole text through a configuration, with an optional user dictionary.
std::u16string ConvertPhrases(std::u16string_view text, std::string_view configuration,
                              std::shared_ptr<const UserDictionary> user = nullptr);

}  // namespace marvessa
