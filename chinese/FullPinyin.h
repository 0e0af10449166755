#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace marvessa {

// The built-in pinyin dictionary, one view per line (20,905 lines, the last
// one empty): "字|readings" per character U+4E00..U+9FA5 in code-point order.
std::span<const std::u16string_view> PinyinDictionaryLines();

// Full pinyin over a list of dictionary lines, indexed once: each unit maps to
// the entry text of the LAST line that matches it, so a conversion is linear.
// A line matches a unit when its first unit equals it, the letters a-z
// compared as A-Z on both sides. Empty lines and lines without "|" are not
// entries and match nothing. The entry text is the first field, "(", the
// second field and ")", the line split at every "|".
class FullPinyinIndex {
  public:
    explicit FullPinyinIndex(std::span<const std::u16string_view> lines);

    // Every "\r\n" pair is removed first (a lone CR or LF stays); then each
    // unit adds its entry text, or nothing when no line matches it.
    std::u16string Convert(std::u16string_view text) const;

  private:
    std::vector<std::u16string> entryTexts_;
    // Per folded code unit: 1 + index into entryTexts_, or 0 for no entry.
    std::vector<uint32_t> entryOfUnit_;
};

// "批量转全拼" over the given dictionary lines.
std::u16string FullPinyinConvert(std::u16string_view text,
                                 std::span<const std::u16string_view> lines);

// Every character of the text with all its readings from the built-in
// pinyin dictionary, as "中(zhong)国(guo)".
std::u16string FullPinyinOfText(std::u16string_view text);

}  // namespace marvessa
