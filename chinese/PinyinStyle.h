#pragma once

#include "chinese/ReadingDictionary.h"

#include <string>

namespace marvessa {

enum class ToneStyle { Marks, Numbers, None };
// Which part of a syllable to write. Initials and finals follow the pinyin
// scheme strictly: y and w are not initials, so 鱼 has the initial "" and the
// final "ü", and 有 the final "iou".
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
