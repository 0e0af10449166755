/*
 * Defines the commands for Chinese text, each constant pairing a name and summary with a function
 * that builds the transform for one run. Control goes from the chosen entry to its make function,
 * and from there to the transform that does the work. Only the contextual pinyin command lists
 * options of its own; their store functions fill the fields its make function reads.
 */
#include "chinese/AreaPositionCode.h"
#include "chinese/FullPinyin.h"
#include "chinese/PinyinConverter.h"
#include "chinese/PinyinInitials.h"
#include "chinese/SimplifiedTraditional.h"
#include "chinese/UserDictionary.h"
#include "common/Utf8.h"
#include "operations/CommandOptions.h"
#include "operations/Operations.h"

namespace marvessa::operations {
namespace {

// The direction is a template argument, so each instantiation is an ordinary function that an
// entry can name as its make; the run's options are not consulted.
template <ScriptDirection Direction>
std::unique_ptr<TextTransform> MakeScriptConversion(const OperationOptions&) {
    return std::make_unique<SimplifiedTraditionalTransform>(Direction);
}

std::unique_ptr<TextTransform> MakeFullPinyin(const OperationOptions&) {
    return std::make_unique<FullPinyinTransform>(BuiltInFullPinyinIndex());
}

// A malformed user dictionary fails here, before any output.
std::unique_ptr<TextTransform> MakePinyin(const OperationOptions& options) {
    // A copy, because the options come in const while the parsed user dictionary has to be put
    // into this value before it is moved into the transform.
    PinyinOptions pinyin = options.pinyin;
    const ReadingDictionary& dictionary = BuiltInReadingDictionary();
    // The option holds only a file name, so the file is read and parsed here. The same built-in
    // dictionary goes to the parser and to the transform.
    if (options.userDictionary)
        pinyin.user = PinyinUserDictionary::Parse(ReadUserDictionaryText(*options.userDictionary), dictionary);
    return std::make_unique<PinyinTransform>(dictionary, std::move(pinyin));
}

}  // namespace

// The --dict listed here is the pinyin one (WORD READING...). The phrase conversion's --dict has
// the same name and fills the same userDictionary field, but describes another file format, so the
// two must not be swapped.
const CommandOption* const kPinyinOptions[] = {
    &kToneOption,       &kStyleOption,      &kUmlautOption,  &kSeparatorOption,       &kAnnotateOption,
    &kHeteronymsOption, &kToneChangeOption, &kSurnameOption, &kPinyinDictionaryOption,
};

const Operation kToTraditional{
    .name = "jian2fan",
    .summary = "simplified to traditional characters (简转繁)",
    .make = MakeScriptConversion<ScriptDirection::ToTraditional>,
};
const Operation kToSimplified{
    .name = "fan2jian",
    .summary = "traditional to simplified characters (繁转简)",
    .make = MakeScriptConversion<ScriptDirection::ToSimplified>,
};
const Operation kPinyinInitials{
    .name = "pinyin-initials",
    .summary = "upper-case pinyin initials of GB2312 level-1 characters",
    .make = MakeDefault<InitialsByGb2312RangeTransform>,
};
const Operation kPinyinInitialsLower{
    .name = "pinyin-initials-lower",
    .summary = "lower-case pinyin initials of U+4E00..U+9FA5",
    .make = MakeDefault<InitialsByTableTransform>,
};
const Operation kFullPinyin{
    .name = "pinyin-full",
    .summary = "each character with all its pinyin readings (批量转全拼)",
    .make = MakeFullPinyin,
};
// Both area-position buttons refuse an empty box before doing anything else.
const Operation kAreaPositionCodes{
    .name = "quwei",
    .summary = "each unit followed by its GB2312 area-position code (汉字→位码)",
    .rejectsEmptyText = true,
    .make = MakeDefault<AreaPositionCodesTransform>,
};
// Each line is one code (the window's box holds one line); a bad one fails
// the whole text, so the output waits for the end.
const Operation kAreaPositionCharacter{
    .name = "quwei-char",
    .summary = "the character of each area-position code (汉字←位码), one a line",
    .rejectsEmptyText = true,
    .output = OutputTiming::HeldUntilSuccess,
    .make = MakeDefault<AreaPositionCharacterLinesTransform>,
};

const Operation kPinyin{
    .name = "pinyin",
    .summary = "pinyin in context: tones, zhuyin, annotations (拼音注音)",
    .options = kPinyinOptions,
    .family = CommandFamily::ChineseText,
    .make = MakePinyin,
};

}  // namespace marvessa::operations
