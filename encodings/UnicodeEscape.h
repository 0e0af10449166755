#pragma once

#include "common/TextTransform.h"

#include <string>
#include <string_view>

namespace marvessa {

// JSON-style escapes per UTF-16 unit (RFC 8259, section 7): \b \t \n \f \r \"
// \/ \\ for those eight, any other unit up to U+00FF as it is, everything
// else "\u" and four lowercase hexadecimal digits (each surrogate by itself).
class UnicodeEscaper final : public TextTransform {
  public:
    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string&) override {}
};

// Reads those escapes back; an unknown escape gives U+0000, and an escape cut
// off by the end of the text gives what it holds (a lone backslash U+0000,
// "\u12" U+0012). A "\u" whose units are not all hexadecimal digits, or that
// has none, throws ConversionError "'$<units>' is not a valid integer value".
class UnicodeUnescaper final : public TextTransform {
  public:
    void feed(std::u16string_view units, std::u16string& out) override;
    void finish(std::u16string& out) override;

  private:
    // An escape the end of a piece cut: a backslash alone, or "\u" and the
    // units after it so far.
    enum class Cut { None, Backslash, UEscape };
    Cut cut_ = Cut::None;
    char16_t digits_[4] = {};
    size_t digitCount_ = 0;
};

// The whole-text forms.
std::u16string UnicodeEscapeText(std::u16string_view text);
std::u16string UnicodeUnescapeText(std::u16string_view text);

}  // namespace marvessa
