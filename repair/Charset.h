#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace marvessa {

// The encodings Chinese text is garbled through: written in one, read back
// in another.
enum class Charset : unsigned char {
    Utf8,
    Gbk,  // Windows code page 936
    Gb18030,
    Big5,  // Windows code page 950
    Windows1252,
    Latin1,    // ISO-8859-1
    ShiftJis,  // Windows code page 932
    Utf16Le,
    Utf16Be,
    // Big5 as others read it: with the ETEN extension (Python, many
    // editors), and with the Hong Kong supplement (web browsers).
    Big5Eten,
    Big5Hkscs,
};

inline constexpr std::array kAllCharsets = {
    Charset::Utf8,   Charset::Gbk,      Charset::Gb18030, Charset::Big5,    Charset::Windows1252,
    Charset::Latin1, Charset::ShiftJis, Charset::Utf16Le, Charset::Utf16Be, Charset::Big5Eten,
    Charset::Big5Hkscs,
};

// One of the other readings of Big5 (not Windows' own).
constexpr bool IsBig5Variant(Charset charset) {
    return charset == Charset::Big5Eten || charset == Charset::Big5Hkscs;
}

// The name on the command line ("gbk") and the name in words ("GBK").
std::string_view CharsetId(Charset charset);
std::u16string_view CharsetName(Charset charset);
std::optional<Charset> CharsetFromId(std::string_view id);

}  // namespace marvessa
