#pragma once

#include <cstddef>
#include <string_view>

namespace marvessa {

// How many pairs of neighbouring characters in a text some word of the
// reading dictionary holds together (words of two characters or more, found
// wherever they start, overlapping or not). A character model weighs each
// character alone, so 签名为 and 请名为 differ only by how common 签 and 请
// are; real text is made of words (签名, 名为: two pairs), and text garbled
// and undone the wrong way mostly is not (名为 alone: one).
size_t PairsInWords(std::u16string_view text);

}  // namespace marvessa
