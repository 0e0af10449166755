#pragma once

#include "encodings/TextEncoding.h"

#include <array>
#include <optional>
#include <string_view>

namespace marvessa {

// The encodings Chinese text is garbled through: written in one, read back
// in another. Big5 comes in three readings: Windows' own, with the ETEN
// extension (TextEncoding::Big5: Python, many editors) and with the Hong Kong
// supplement (web browsers).
inline constexpr std::array kGarblingEncodings = {
    TextEncoding::Utf8,        TextEncoding::Gbk,     TextEncoding::Gb18030,  TextEncoding::WindowsBig5,
    TextEncoding::Windows1252, TextEncoding::Latin1,  TextEncoding::ShiftJis, TextEncoding::Utf16Le,
    TextEncoding::Utf16Be,     TextEncoding::Big5,    TextEncoding::Big5Hkscs,
};

// One of the other readings of Big5 (not Windows' own).
constexpr bool IsBig5Variant(TextEncoding encoding) {
    return encoding == TextEncoding::Big5 || encoding == TextEncoding::Big5Hkscs;
}

// The name in a chain on the command line ("gbk") and the name in words
// ("GBK"); the first is empty for an encoding no chain goes through.
std::string_view GarblingId(TextEncoding encoding);
std::u16string_view GarblingName(TextEncoding encoding);
std::optional<TextEncoding> GarblingEncodingFromId(std::string_view id);

}  // namespace marvessa
