#pragma once

#include <string_view>

namespace marvessa {

// IBM's code page 943, ICU's Shift_JIS, rotates three control codes (byte 1A
// is U+001C, 1C is U+007F, 7F is U+001A); Windows keeps them in place. These
// undo the rotation on the way in and out.
constexpr char16_t ToIbm943(char16_t unit) {
    switch (unit) {
        case 0x1A:
            return 0x1C;
        case 0x1C:
            return 0x7F;
        case 0x7F:
            return 0x1A;
        default:
            return unit;
    }
}

// The three codes form one cycle, so two more steps bring a code back.
constexpr char16_t FromIbm943(char16_t unit) { return ToIbm943(ToIbm943(unit)); }

static_assert(FromIbm943(0x1C) == 0x1A && FromIbm943(0x7F) == 0x1C && FromIbm943(0x1A) == 0x7F);

constexpr bool HasRotatedControl(std::u16string_view units) {
    return units.find_first_of(u"\x1A\x1C\x7F") != std::u16string_view::npos;
}

}  // namespace marvessa
