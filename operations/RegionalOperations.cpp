/*
 * Defines the operations for regional phrase conversion, character width and renminbi amounts.
 * Each Operation pairs a command name and summary with a factory, and the factory turns the parsed
 * options into a fresh TextTransform. The factories hold no state of their own, so what a
 * transform depends on is fixed when it is made. The two amount operations refuse empty text and
 * hold their output until the whole text has succeeded.
 */
#include "chinese/CapitalAmount.h"
#include "chinese/CharacterWidth.h"
#include "chinese/PhraseConfiguration.h"
#include "chinese/PhraseConversion.h"
#include "chinese/UserDictionary.h"
#include "operations/CommandOptions.h"
#include "operations/Operations.h"

namespace marvessa::operations {
namespace {

std::unique_ptr<TextTransform> MakePhraseConversion(const OperationOptions& options) {
    // Stays null when no dictionary was named, and the null pointer is passed on as it is.
    std::shared_ptr<const UserDictionary> user;
    // Loading happens here in the factory, so a failing dictionary stops the command before a
    // transform exists.
    if (options.userDictionary)
        user = std::make_shared<UserDictionary>(UserDictionary::Load(*options.userDictionary));
    return std::make_unique<PhraseConversionTransform>(
        PhraseConfiguration::Get(options.phraseConfiguration), std::move(user));
}

std::unique_ptr<TextTransform> MakeToHalfwidth(const OperationOptions& options) {
    // allPunctuation only widens the half-width target; the full-width factory has no such choice
    // and ignores its options.
    return std::make_unique<CharacterWidthTransform>(
        options.allPunctuation ? WidthTarget::HalfwidthAllPunctuation : WidthTarget::Halfwidth);
}

std::unique_ptr<TextTransform> MakeToFullwidth(const OperationOptions&) {
    return std::make_unique<CharacterWidthTransform>(WidthTarget::Fullwidth);
}

// The conversion is a template argument, not a captured value, so each instantiation has the plain
// signature that .make is given elsewhere.
template <std::u16string (*Function)(std::u16string_view)>
std::unique_ptr<TextTransform> MakeAmountLines(const OperationOptions&) {
    return std::make_unique<AmountLinesTransform>(Function);
}

}  // namespace

// An option read by a factory above needs its entry here: phraseConfiguration and userDictionary
// for zh-convert, allPunctuation for to-halfwidth.
const CommandOption* const kPhraseConversionOptions[] = {&kConfigOption, &kPhraseDictionaryOption};
const CommandOption* const kHalfwidthOptions[] = {&kAllPunctuationOption};

// A user dictionary that cannot be read fails before any output, and OpenCC
// does not fail on well-formed text: the output streams.
const Operation kPhraseConversion{
    .name = "zh-convert",
    .summary = "convert by phrase and region with OpenCC (--config s2twp, --dict FILE)",
    .options = kPhraseConversionOptions,
    .family = CommandFamily::ChineseText,
    .make = MakePhraseConversion,
};
const Operation kToHalfwidth{
    .name = "to-halfwidth",
    .summary = "full-width letters, digits, signs and spaces to ASCII (全角转半角)",
    .options = kHalfwidthOptions,
    .family = CommandFamily::ChineseText,
    .make = MakeToHalfwidth,
};
const Operation kToFullwidth{
    .name = "to-fullwidth",
    .summary = "ASCII letters, digits, signs and spaces to full-width (半角转全角)",
    .family = CommandFamily::ChineseText,
    .make = MakeToFullwidth,
};
// Each line is one amount; a bad one fails the whole text.
const Operation kAmountInWords{
    .name = "cny-words",
    .summary = "amounts in figures to capital numerals (人民币大写金额), one a line",
    .family = CommandFamily::ChineseText,
    .rejectsEmptyText = true,
    .output = OutputTiming::HeldUntilSuccess,
    .make = MakeAmountLines<AmountInWords>,
};
// Held for the same reason as cny-words: good lines ahead of a bad one must not be written.
const Operation kAmountInFigures{
    .name = "cny-number",
    .summary = "amounts in capital numerals to figures, one a line",
    .family = CommandFamily::ChineseText,
    .rejectsEmptyText = true,
    .output = OutputTiming::HeldUntilSuccess,
    .make = MakeAmountLines<AmountInFigures>,
};

}  // namespace marvessa::operations
