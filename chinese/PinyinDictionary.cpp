#include "chinese/FullPinyin.h"

namespace marvessa {
namespace {

// The dictionary's lines joined by line feeds; the last line is empty.
constexpr std::u16string_view kPinyinDictionaryText =
#include "chinese/data/PinyinDictionary.inc"
    ;

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    size_t start = 0;
    for (size_t end; (end = text.find(u'\n', start)) != std::u16string_view::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

std::span<const std::u16string_view> PinyinDictionaryLines() {
    static const std::vector<std::u16string_view> lines = SplitLines(kPinyinDictionaryText);
    return lines;
}

}  // namespace marvessa
