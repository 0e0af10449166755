#pragma once

#include "chinese/ReadingDictionary.h"

#include <string>

namespace marvessa {

enum class ToneStyle { Marks, Numbers, None };
// Which part of a syllable to write. Finals follow the pinyin scheme: the y
// and w spellings undone, so 鱼 has the final "ü", 有 "iou" and 文 "uen";
// initials include y and w, as lists of initials do (鱼 y, 中 zh).
enum class SyllablePart { Full, Initials, Finals, Zhuyin };
// How ü is written without tone marks (with marks it is always ǖ ǘ ǚ ǜ).
enum class UmlautStyle { Umlaut, V, UColon };

struct PinyinStyle {
    ToneStyle tone = ToneStyle::Marks;
    SyllablePart part = SyllablePart::Full;
    UmlautStyle umlaut = UmlautStyle::Umlaut;
};

// Appends one syllable written in the given style.
void AppendSyllable(const Syllable& syllable, const PinyinStyle& style, std::u16string& out);

}  // namespace marvessa
