#pragma once

#include <cstdint>
#include <string_view>

namespace marvessa {

// A model of real Chinese text, one character at a time: what a text costs
// in it, in eighths of a bit (-8 log2 of its likelihood). Chinese characters
// cost what the generated table says (tools/data/generate_frequency_data.py);
// the rest cost by kind: ASCII little, since Chinese text mixes it in freely;
// accented Latin letters and symbols, kana, other scripts, private-use and
// control codes, which garbling produces, much more. A letter continuing a
// Greek or Cyrillic word and a repeated character cost less; a lone
// surrogate costs like a control code.
uint64_t TextCost(std::u16string_view text);

inline constexpr unsigned kStepsPerBit = 8;

}  // namespace marvessa
