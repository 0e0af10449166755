#pragma once

#include <string_view>

namespace marvessa {

// Whether a line plainly reads as clean text, so that no garbling needs to be
// tried on it: printable ASCII, and common Chinese characters (GB2312's first
// level) with the usual Chinese punctuation, most of them in words of the
// reading dictionary. Garbled text is made of other characters: accented
// letters, kana, rare or traditional characters, symbols. The two garblings
// that can give common characters are left to the full search: UTF-8 letters
// with accents read as GBK put one next to ASCII letters ("caf茅"), and Big5
// read as GBK gives common characters in no particular order, which seldom
// make words.
bool ReadsAsCleanLine(std::u16string_view line);

}  // namespace marvessa
