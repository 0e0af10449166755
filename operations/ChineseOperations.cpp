#include "chinese/AreaPositionCode.h"
#include "chinese/FullPinyin.h"
#include "chinese/PinyinInitials.h"
#include "chinese/SimplifiedTraditional.h"
#include "operations/Operations.h"

namespace marvessa::operations {
namespace {

constexpr auto kStreamed = OutputTiming::Streamed;

std::unique_ptr<TextTransform> MakeToTraditional(const OperationOptions&) {
    return std::make_unique<SimplifiedTraditionalTransform>(ScriptDirection::ToTraditional);
}

std::unique_ptr<TextTransform> MakeToSimplified(const OperationOptions&) {
    return std::make_unique<SimplifiedTraditionalTransform>(ScriptDirection::ToSimplified);
}

template <typename Transform>
std::unique_ptr<TextTransform> Make(const OperationOptions&) {
    return std::make_unique<Transform>();
}

std::unique_ptr<TextTransform> MakeFullPinyin(const OperationOptions&) {
    return std::make_unique<FullPinyinTransform>(BuiltInFullPinyinIndex());
}

}  // namespace

const Operation kToTraditional{"jian2fan",
                               "simplified to traditional characters (简转繁)",
                               0,
                               {},
                               false,
                               kStreamed,
                               MakeToTraditional};
const Operation kToSimplified{"fan2jian",
                              "traditional to simplified characters (繁转简)",
                              0,
                              {},
                              false,
                              kStreamed,
                              MakeToSimplified};
const Operation kPinyinInitials{"pinyin-initials",
                                "upper-case pinyin initials of GB2312 level-1 characters",
                                0,
                                {},
                                false,
                                kStreamed,
                                Make<InitialsByGb2312RangeTransform>};
const Operation kPinyinInitialsLower{"pinyin-initials-lower",
                                     "lower-case pinyin initials of U+4E00..U+9FA5",
                                     0,
                                     {},
                                     false,
                                     kStreamed,
                                     Make<InitialsByTableTransform>};
const Operation kFullPinyin{"pinyin-full",
                            "each character with all its pinyin readings (批量转全拼)",
                            0,
                            {},
                            false,
                            kStreamed,
                            MakeFullPinyin};
// Both area-position buttons refuse an empty box before doing anything else.
const Operation kAreaPositionCodes{
    "quwei",
    "each unit followed by its GB2312 area-position code (汉字→位码)",
    0,
    {},
    true,
    kStreamed,
    Make<AreaPositionCodesTransform>};
// The whole text is one integer, so it is read whole; the output waits for it.
const Operation kAreaPositionCharacter{"quwei-char",
                                       "the character of one area-position code (汉字←位码)",
                                       0,
                                       {},
                                       true,
                                       OutputTiming::HeldUntilSuccess,
                                       MakeWholeTextTransform<AreaPositionCharacterOfText>};

}  // namespace marvessa::operations
