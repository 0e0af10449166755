#pragma once

#include "common/TextTransform.h"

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

    // The entry text of a unit; empty when no line matches it.
    std::u16string_view entryOf(char16_t unit) const {
        return std::u16string_view(texts_).substr(startOf_[unit],
                                                  startOf_[unit + 1] - startOf_[unit]);
    }

    // Every "\r\n" pair is removed first (a lone CR or LF stays); then each
    // unit adds its entry text, or nothing when no line matches it.
    std::u16string Convert(std::u16string_view text) const;

  private:
    friend class FullPinyinTransform;

    // The entry texts of all 65,536 units one after the other, then padding,
    // so that a short entry can be copied in one fixed-size move.
    std::u16string texts_;
    // Unit u's entry text runs from startOf_[u] to startOf_[u + 1].
    std::vector<uint32_t> startOf_;
};

// Full pinyin a piece at a time. A CR at the end of a piece waits for the next
// one, which decides whether it is half of a "\r\n" pair.
class FullPinyinTransform final : public TextTransform {
  public:
    // The index must outlive the transform.
    explicit FullPinyinTransform(const FullPinyinIndex& index) : index_(index) {}

    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    const FullPinyinIndex& index_;
    bool pendingCr_ = false;
};

// The index of the built-in dictionary, built on first use.
const FullPinyinIndex& BuiltInFullPinyinIndex();

// "批量转全拼" over the given dictionary lines.
std::u16string FullPinyinConvert(std::u16string_view text,
                                 std::span<const std::u16string_view> lines);

// Every character of the text with all its readings from the built-in
// pinyin dictionary, as "中(zhong)国(guo)".
std::u16string FullPinyinOfText(std::u16string_view text);

}  // namespace marvessa
