#pragma once

#include <string>
#include <string_view>

namespace marvessa {

// JSON-style escapes per UTF-16 unit: \b \t \n \f \r \" \/ \\ for those eight,
// any other unit up to U+00FF as it is, everything else "\u" and four lowercase
// hexadecimal digits (each surrogate by itself).
std::u16string ChineseToUnicodeEscapes(std::u16string_view text);

// Reads those escapes back; an unknown escape gives U+0000, and an escape cut
// off by the end of the text gives what it holds (a lone backslash U+0000,
// "\u12" U+0012). A "\u" whose units are not all hexadecimal digits, or that
// has none, throws ConversionError "'$<units>' is not a valid integer value".
std::u16string UnicodeEscapesToChinese(std::u16string_view text);

}  // namespace marvessa
