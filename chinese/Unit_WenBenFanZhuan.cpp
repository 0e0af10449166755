#include "chinese/Unit_WenBenFanZhuan.h"

namespace marvessa {

// Unit by unit on purpose: surrogate pairs and CR LF come out in reverse order
// too, so reversing twice always gives the text back.
std::u16string ReverseText(std::u16string_view text) {
    return std::u16string(text.rbegin(), text.rend());
}

}  // namespace marvessa
