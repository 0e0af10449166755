#pragma once

#include <array>
#include <unordered_map>

namespace marvessa {

// ICU reads some codes of Big5 as private-use code points where other
// programs read characters (ETEN's kana in code page 950's user-defined rows,
// Unicode 4.1's strokes in HKSCS): those readings are ICU's converter with
// the code points swapped for the characters, both ways.
struct PrivateUseSwap {
    std::unordered_map<char16_t, char16_t> fromPrivateUse;
    std::unordered_map<char16_t, char16_t> toPrivateUse;
    // Code points that stand for a letter and its combining mark (HKSCS's
    // Ê̄ and the like), read as the two.
    std::unordered_map<char16_t, std::array<char16_t, 2>> sequences;
};

// Python's cp950 on top of ICU's windows-950-2000.
const PrivateUseSwap& EtenSwap();
// Python's big5hkscs on top of ICU's ibm-1375_P100-2008.
const PrivateUseSwap& HkscsSwap();

}  // namespace marvessa
