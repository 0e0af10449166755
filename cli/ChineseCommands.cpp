/*
 * Defines the command-line entries for Chinese text: script conversion, pinyin and area-position
 * codes. Each entry ties a name and a help line to a small function that passes the request's text
 * to a converter and returns the converter's result.
 */
#include "chinese/FullPinyin.h"
#include "chinese/Unit_HanZiQuWeiMa.h"
#include "chinese/Unit_PY.h"
#include "chinese/Unit_UGBBig5Convert.h"
#include "cli/Commands.h"
#include "common/Errors.h"

namespace marvessa::cli {
namespace {

// The area-position buttons refuse an empty box before doing anything else.
std::u16string_view RequireContent(std::u16string_view text) {
    // Hands the same view back, so it can wrap an argument in place. Only a length of zero is
    // refused; a single space passes.
    if (text.empty()) throw OperationError(u"内容不可为空.");
    return text;
}

// The 0 after each description means the command takes no options such as a key. The first two
// entries share one converter, whose second argument picks the direction: 1 to traditional, 0 to
// simplified.
constexpr Command kChineseCommands[] = {
    {"jian2fan",
     "simplified to traditional characters (简转繁)",
     0,
     {},
     [](const Request& r) { return JianFanConvert(r.text, 1); }},
    {"fan2jian",
     "traditional to simplified characters (繁转简)",
     0,
     {},
     [](const Request& r) { return JianFanConvert(r.text, 0); }},
    {"pinyin-initials",
     "upper-case pinyin initials of GB2312 level-1 characters",
     0,
     {},
     [](const Request& r) { return PYInitialsUpper(r.text); }},
    {"pinyin-initials-lower",
     "lower-case pinyin initials of U+4E00..U+9FA5",
     0,
     {},
     [](const Request& r) { return PYInitialsLower(r.text); }},
    {"pinyin-full",
     "each character with all its pinyin readings (批量转全拼)",
     0,
     {},
     [](const Request& r) { return FullPinyinOfText(r.text); }},
    {"quwei",
     "each unit followed by its GB2312 area-position code (汉字→位码)",
     0,
     {},
     [](const Request& r) { return QuWeiCodesOfText(RequireContent(r.text)); }},
    {"quwei-char",
     "the character of one area-position code (汉字←位码)",
     0,
     {},
     [](const Request& r) { return QuWeiCharOfText(RequireContent(r.text)); }},
};

}  // namespace

std::span<const Command> ChineseCommands() {
    // The span takes its length from the array, so a new entry above needs no change here.
    return kChineseCommands;
}

}  // namespace marvessa::cli
